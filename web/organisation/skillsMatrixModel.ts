// What the skills matrix draws: the same skill groups on every member card, and
// the members in the order of the organisation.
import {
  defaultSkillCategory,
  type Department,
  type Skill,
  type SkillCategory,
  type SkillMatrixRow,
  type Team,
  type TeamMember,
} from '../data/types';

export interface SkillGroup {
  /** The skills' category text ("General" for an empty one). */
  name: string;
  skills: Skill[];
}

/** A group text that names no skill category sorts with the built-in "General". */
const unknownGroupOrder = 999;

/** The group a skill's category text puts it in: "General" for an empty text. */
export function skillGroupName(category: string): string {
  return category === '' ? defaultSkillCategory : category;
}

/**
 * Gathers skills by their category text, keeping the list's order inside a group
 * and, between groups, the order of first appearance; then orders the groups
 * stably by the sort order of the skill category named exactly like the group.
 * The text, not the category id, decides: the stores keep the two in step.
 */
export function groupSkills(
  skills: readonly Skill[],
  categories: readonly SkillCategory[],
): SkillGroup[] {
  const groups = new Map<string, Skill[]>();
  for (const skill of skills) {
    const name = skillGroupName(skill.category);
    const group = groups.get(name);
    if (group) group.push(skill);
    else groups.set(name, [skill]);
  }
  const orderOf = new Map<string, number>();
  // the first category of a name decides, as a lookup by name would find it
  for (const category of categories) {
    if (!orderOf.has(category.name)) orderOf.set(category.name, category.sort_order);
  }
  const order = (name: string) => orderOf.get(name) ?? unknownGroupOrder;
  // Array.prototype.sort is stable
  return [...groups]
    .map(([name, list]) => ({ name, skills: list }))
    .sort((a, b) => order(a.name) - order(b.name));
}

export interface MatrixMember {
  member: TeamMember;
  team: Team;
}

/** Every member: departments in order, their teams in order, each team's members in order. */
export function membersInOrder(departments: readonly Department[]): MatrixMember[] {
  return departments.flatMap((department) =>
    department.teams.flatMap((team) => team.members.map((member) => ({ member, team }))),
  );
}

/** A lookup of the stored proficiency by member and skill; 0 when there is no assignment. */
export function proficiencyLookup(
  rows: readonly SkillMatrixRow[],
): (memberId: number, skillId: number) => number {
  const levels = new Map<string, number>();
  for (const row of rows) levels.set(`${row.member_id}-${row.skill_id}`, row.proficiency);
  return (memberId, skillId) => levels.get(`${memberId}-${skillId}`) ?? 0;
}
