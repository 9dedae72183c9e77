import { describe, expect, it } from 'vitest';
import type { Skill, SkillCategory, SkillMatrixRow } from '../model/types';
import { department, member, team } from '../test-support/records';
import { groupSkills } from '../rules/skillGroups';
import { levelsByMember, membersInOrder, sameGroups } from './skillsMatrixModel';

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
    const departments = [
      department(
        'D1',
        [
          team('Zed', [member('Cy', { id: 3 }), member('Al', { id: 1 })], { id: 10 }),
          team('Ann', [], { id: 11 }),
        ],
        1,
      ),
      department('D2', [team('Bee', [member('Bo', { id: 2 })], { id: 12 })], 2),
    ];
    expect(membersInOrder(departments).map((m) => `${m.team.name}/${m.member.name}`)).toEqual([
      'Zed/Cy',
      'Zed/Al',
      'Bee/Bo',
    ]);
  });
});

describe('levelsByMember', () => {
  const row = (memberId: number, skillId: number, proficiency: number) =>
    ({ member_id: memberId, skill_id: skillId, proficiency }) as SkillMatrixRow;

  it('gives each member the stored level per skill; a member or skill without a row has none', () => {
    const levels = levelsByMember([row(1, 2, 4), row(2, 1, 1), row(1, 3, 5)]);
    expect([levels.get(1)?.get(2), levels.get(1)?.get(3), levels.get(2)?.get(1)]).toEqual([
      4, 5, 1,
    ]);
    expect([levels.get(1)?.get(1), levels.get(12)]).toEqual([undefined, undefined]);
  });

  it('keeps the maps of members a re-read left unchanged, so only changed cards redraw', () => {
    const first = levelsByMember([row(1, 2, 4), row(2, 1, 1), row(3, 1, 2)]);
    const next = levelsByMember([row(1, 2, 4), row(2, 1, 3), row(3, 1, 2), row(3, 2, 1)], first);
    expect(next.get(1)).toBe(first.get(1));
    expect(next.get(2)).not.toBe(first.get(2));
    expect(next.get(2)?.get(1)).toBe(3);
    expect(next.get(3)).not.toBe(first.get(3)); // a skill was added
    // a member whose last skill was removed has no map any more
    expect(levelsByMember([row(2, 1, 3)], next).has(1)).toBe(false);
  });
});

describe('sameGroups', () => {
  const skill = (id: number, name: string, color = '#111') =>
    ({ id, name, category: '', color }) as Skill;
  const groups = (...skills: Skill[]) => [{ name: 'General', skills }];

  it.each([
    ['a reload of the same skills', groups(skill(1, 'Go'), skill(2, 'SQL')), true],
    ['a renamed skill', groups(skill(1, 'Golang'), skill(2, 'SQL')), false],
    ['a new colour', groups(skill(1, 'Go', '#222'), skill(2, 'SQL')), false],
    ['another order', groups(skill(2, 'SQL'), skill(1, 'Go')), false],
    ['a skill more', groups(skill(1, 'Go'), skill(2, 'SQL'), skill(3, 'Rust')), false],
  ])('%s: %s', (_case, other, same) => {
    expect(sameGroups(groups(skill(1, 'Go'), skill(2, 'SQL')), other)).toBe(same);
  });
});
