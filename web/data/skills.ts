// Skills, member skills and skill categories, shared by all planners.
import { AtomicWrite, runAtomically } from './atomicWrite';
import { memberSkillWithSkillRow, skillCategoryRow, skillMatrixRow, skillRow } from './rows';
import { getDatabase } from './database';
import { nextSortOrder } from './sortOrder';
import type { MemberSkillRow, Skill, SkillCategory, SkillMatrixRow } from '../model/types';

export async function dbListSkills(): Promise<Skill[]> {
  const db = await getDatabase();
  return db.select('SELECT * FROM skills ORDER BY category, name', [], skillRow);
}

export async function dbInsertSkill(
  name: string,
  category: string,
  color: string,
  categoryId?: number | null,
): Promise<number> {
  const db = await getDatabase();
  const result = await db.execute(
    'INSERT INTO skills (name, category, color, category_id) VALUES ($1, $2, $3, $4)',
    [name, category, color, categoryId ?? null],
  );
  return result.lastInsertId;
}

export async function dbUpdateSkill(
  skillId: number,
  name: string,
  category: string,
  color: string,
  categoryId?: number | null,
): Promise<void> {
  const db = await getDatabase();
  await db.execute(
    'UPDATE skills SET name = $1, category = $2, color = $3, category_id = $4 WHERE id = $5',
    [name, category, color, categoryId ?? null, skillId],
  );
}

export async function dbDeleteSkill(skillId: number): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM skills WHERE id = $1', [skillId]);
}

export async function dbListMemberSkills(memberId: number): Promise<MemberSkillRow[]> {
  const db = await getDatabase();
  return db.select(
    'SELECT ms.*, s.name as skill_name, s.color as skill_color, s.category as skill_category ' +
      'FROM member_skills ms JOIN skills s ON ms.skill_id = s.id ' +
      'WHERE ms.member_id = $1 ORDER BY s.category, s.name',
    [memberId],
    memberSkillWithSkillRow,
  );
}

export async function dbAssignSkill(
  memberId: number,
  skillId: number,
  proficiency: number,
): Promise<void> {
  const db = await getDatabase();
  await db.execute(
    'INSERT OR REPLACE INTO member_skills (member_id, skill_id, proficiency) VALUES ($1, $2, $3)',
    [memberId, skillId, proficiency],
  );
}

export async function dbRemoveSkill(memberId: number, skillId: number): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM member_skills WHERE member_id = $1 AND skill_id = $2', [
    memberId,
    skillId,
  ]);
}

export async function dbSkillsMatrix(plannerId: number): Promise<SkillMatrixRow[]> {
  const db = await getDatabase();
  return db.select(
    'SELECT tm.id as member_id, tm.name as member_name, t.id as team_id, t.name as team_name, ' +
      'd.name as department_name, s.id as skill_id, s.name as skill_name, ' +
      's.category as skill_category, ms.proficiency ' +
      'FROM member_skills ms ' +
      'JOIN team_members tm ON ms.member_id = tm.id ' +
      'JOIN teams t ON tm.team_id = t.id ' +
      'JOIN departments d ON t.department_id = d.id ' +
      'JOIN skills s ON ms.skill_id = s.id ' +
      'WHERE d.planner_id = $1 ORDER BY t.name, tm.name, s.category, s.name',
    [plannerId],
    skillMatrixRow,
  );
}

export async function dbListSkillCategories(): Promise<SkillCategory[]> {
  const db = await getDatabase();
  return db.select(
    'SELECT * FROM skill_categories ORDER BY sort_order, name',
    [],
    skillCategoryRow,
  );
}

export async function dbInsertSkillCategory(name: string): Promise<number> {
  const db = await getDatabase();
  const sortOrder = await nextSortOrder(
    db,
    'SELECT MAX(sort_order) as max_order FROM skill_categories',
  );
  const result = await db.execute(
    'INSERT INTO skill_categories (name, sort_order) VALUES ($1, $2)',
    [name, sortOrder],
  );
  return result.lastInsertId;
}

/**
 * Renames the category and gives the skills that refer to it by id the new
 * text, in one transaction: after a failure neither has changed.
 */
export async function dbRenameSkillCategory(categoryId: number, name: string): Promise<void> {
  const write = new AtomicWrite();
  const id = write.value(categoryId);
  const text = write.value(name);
  write
    .add(`UPDATE skill_categories SET name = ${text} WHERE id = ${id}`)
    .add(`UPDATE skills SET category = ${text} WHERE category_id = ${id}`);
  await runAtomically(write);
}

/**
 * Moves the category's skills to "General" with no category and deletes it,
 * in one transaction: after a failure the skills keep their category.
 */
export async function dbDeleteSkillCategory(categoryId: number): Promise<void> {
  const write = new AtomicWrite();
  const id = write.value(categoryId);
  write
    .add(`UPDATE skills SET category_id = NULL, category = 'General' WHERE category_id = ${id}`)
    .add(`DELETE FROM skill_categories WHERE id = ${id}`);
  await runAtomically(write);
}
