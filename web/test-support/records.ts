// Small in-memory records for unit tests: members, teams and departments
// (each child takes its parent's id), periods, categories, projects, skills.
import type { SqlRow } from '../bridge/operations';
import type {
  AllocationCategory,
  Department,
  Period,
  Project,
  Skill,
  SkillCategory,
  SkillMatrixRow,
  Team,
  TeamMember,
} from '../model/types';

let nextId = 1000;

export function member(
  name: string,
  { id = nextId++, fte = 1, role = '' }: { id?: number; fte?: number; role?: string } = {},
): TeamMember {
  return {
    id,
    team_id: 0,
    name,
    role,
    avatar_url: '',
    fte,
    sort_order: 0,
    created_at: '2026-01-01T00:00:00Z',
    auto_fill_periods: -1,
  };
}

export function team(
  name: string,
  members: TeamMember[],
  { id = nextId++ }: { id?: number } = {},
): Team {
  return {
    id,
    department_id: 0,
    name,
    color: '#6366f1',
    sort_order: 0,
    created_at: '',
    members: members.map((m) => ({ ...m, team_id: id })),
  };
}

export function department(name: string, teams: Team[], id = nextId++): Department {
  return {
    id,
    planner_id: 1,
    name,
    sort_order: 0,
    created_at: '',
    teams: teams.map((t) => ({ ...t, department_id: id })),
  };
}

export function period(id: number, name: string, start: string, end: string): Period {
  return { id, planner_id: 1, name, start_date: start, end_date: end, sort_order: id, note: '' };
}

export function category(id: number, name: string, kind = 'delivery', color = '#64748b') {
  const row: AllocationCategory = { id, name, color, is_default: 0, sort_order: id, kind };
  return row;
}

export function project(id: number, name: string, targetFte: number | null = null): Project {
  return {
    id,
    planner_id: 1,
    name,
    color: '#3b82f6',
    target_fte: targetFte,
    start_date: null,
    end_date: null,
    sort_order: id,
    created_at: '',
  };
}

export function skill(id: number, name: string, categoryText: string): Skill {
  return { id, name, category: categoryText, color: '#10b981', created_at: '', category_id: null };
}

export function skillCategory(id: number, name: string, sortOrder: number): SkillCategory {
  return { id, name, sort_order: sortOrder, created_at: '' };
}

export function matrixRow(
  teamRef: Pick<Team, 'id' | 'name'>,
  departmentName: string,
  memberRef: Pick<TeamMember, 'id' | 'name'>,
  skillRef: Skill,
  proficiency: number,
): SkillMatrixRow {
  return {
    member_id: memberRef.id,
    member_name: memberRef.name,
    team_id: teamRef.id,
    team_name: teamRef.name,
    department_name: departmentName,
    skill_id: skillRef.id,
    skill_name: skillRef.name,
    skill_category: skillRef.category,
    proficiency,
  };
}

/** A query's row taken as the test's own shape: tests read columns they chose themselves. */
export const rowAs =
  <T>() =>
  (row: SqlRow): T =>
    row as T;
