import { describe, expect, it } from 'vitest';
import type { Department, Skill, SkillCategory, SkillMatrixRow } from '../data/types';
import { groupSkills, membersInOrder, proficiencyLookup } from './skillsMatrixModel';

let nextId = 1;
const skill = (name: string, category: string, categoryId: number | null = null): Skill => ({
  id: nextId++,
  name,
  category,
  color: '#6366f1',
  created_at: '',
  category_id: categoryId,
});
const category = (id: number, name: string, sortOrder: number): SkillCategory => ({
  id,
  name,
  sort_order: sortOrder,
  created_at: '',
});

const shape = (groups: ReturnType<typeof groupSkills>) =>
  groups.map((g) => `${g.name}: ${g.skills.map((s) => s.name).join(' ')}`);

describe('groupSkills', () => {
  it.each([
    {
      case: 'groups by text in first-appearance order, skills keep list order',
      skills: [skill('B', 'Ops'), skill('A', 'Web'), skill('C', 'Ops')],
      categories: [],
      expected: ['Ops: B C', 'Web: A'],
    },
    {
      case: 'an empty text joins "General"',
      skills: [skill('A', ''), skill('B', 'General')],
      categories: [],
      expected: ['General: A B'],
    },
    {
      case: 'the built-in General (999) sorts before a later category (1000)',
      skills: [skill('A', 'Backend', 2), skill('B', 'General')],
      categories: [category(1, 'General', 999), category(2, 'Backend', 1000)],
      expected: ['General: B', 'Backend: A'],
    },
    {
      case: 'a category sorting before General moves its group first',
      skills: [skill('A', 'General'), skill('B', 'Web', 2)],
      categories: [category(1, 'General', 999), category(2, 'Web', 0)],
      expected: ['Web: B', 'General: A'],
    },
    {
      case: 'a name differing only in case does not order the group: it counts 999',
      skills: [skill('A', 'web'), skill('B', 'Data', 3)],
      categories: [category(2, 'Web', 0), category(3, 'Data', 1000)],
      expected: ['web: A', 'Data: B'],
    },
    {
      case: 'groups with equal order keep first-appearance order (stable)',
      skills: [skill('A', 'Zeta'), skill('B', 'Alpha'), skill('C', 'General')],
      categories: [],
      expected: ['Zeta: A', 'Alpha: B', 'General: C'],
    },
    {
      case: 'the text decides, not the category id',
      skills: [skill('A', 'Old name', 2)],
      categories: [category(2, 'New name', 0)],
      expected: ['Old name: A'],
    },
  ])('$case', ({ skills, categories, expected }) => {
    expect(shape(groupSkills(skills, categories))).toEqual(expected);
  });

  it('gives no groups without skills', () => {
    expect(groupSkills([], [category(1, 'General', 999)])).toEqual([]);
  });
});

describe('membersInOrder', () => {
  it('walks departments, then teams, then members in their order', () => {
    const member = (id: number, name: string, teamId: number) => ({
      id,
      team_id: teamId,
      name,
      role: '',
      avatar_url: '',
      fte: 1,
      sort_order: 0,
      created_at: '',
      auto_fill_periods: -1,
    });
    const team = (id: number, name: string, members: ReturnType<typeof member>[]) => ({
      id,
      department_id: 0,
      name,
      color: '#000',
      sort_order: 0,
      created_at: '',
      members,
    });
    const departments: Department[] = [
      {
        id: 1,
        planner_id: 1,
        name: 'D1',
        sort_order: 0,
        created_at: '',
        teams: [team(10, 'Zed', [member(3, 'Cy', 10), member(1, 'Al', 10)]), team(11, 'Ann', [])],
      },
      {
        id: 2,
        planner_id: 1,
        name: 'D2',
        sort_order: 1,
        created_at: '',
        teams: [team(12, 'Bee', [member(2, 'Bo', 12)])],
      },
    ];
    expect(membersInOrder(departments).map((m) => `${m.team.name}/${m.member.name}`)).toEqual([
      'Zed/Cy',
      'Zed/Al',
      'Bee/Bo',
    ]);
  });
});

describe('proficiencyLookup', () => {
  it('gives the stored level of a member and skill, 0 without a row', () => {
    const row = (memberId: number, skillId: number, proficiency: number) =>
      ({ member_id: memberId, skill_id: skillId, proficiency }) as SkillMatrixRow;
    const of = proficiencyLookup([row(1, 2, 4), row(2, 1, 1)]);
    expect([of(1, 2), of(2, 1), of(1, 1), of(12, 1)]).toEqual([4, 1, 0, 0]);
  });
});
