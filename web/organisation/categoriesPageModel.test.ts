import { describe, expect, it } from 'vitest';
import type { Skill, SkillCategory } from '../model/types';
import { skillCards, skillCount } from './categoriesPageModel';
import {
  allocationCategoryDeleteDescription,
  skillCategoryDeleteDescription,
  skillDeleteDescription,
} from '../texts/organisation';

describe('delete confirmations', () => {
  it.each([
    { count: 0, words: '0 allocation entries' },
    { count: 1, words: '1 allocation entry' },
    { count: 2, words: '2 allocation entries' },
  ])('an allocation category used $count times', ({ count, words }) => {
    expect(allocationCategoryDeleteDescription('BAU', count)).toBe(
      `Deleting "BAU" permanently removes ${words} across ALL planners and periods. This cannot be undone.`,
    );
  });

  it('names skill categories and skills in quotes', () => {
    expect(skillCategoryDeleteDescription('Ops')).toBe(
      'Are you sure you want to delete "Ops"? Skills in this category will move to General.',
    );
    expect(skillDeleteDescription('Go')).toBe(
      'Are you sure you want to delete "Go"? This will remove it from all team members.',
    );
  });
});

describe('skill cards', () => {
  const skill = (id: number, categoryId: number | null): Skill => ({
    id,
    name: `S${id}`,
    category: '',
    color: '#000',
    created_at: '',
    category_id: categoryId,
  });
  const category = (id: number, name = `C${id}`): SkillCategory => ({
    id,
    name,
    sort_order: id,
    created_at: '',
  });
  const shape = (skills: Skill[], categories: SkillCategory[]) =>
    skillCards(skills, categories).map(
      (card) => `${card.category?.name ?? '(none)'}: ${card.skills.map((s) => s.name).join(' ')}`,
    );

  it.each([
    {
      case: 'cards follow the categories, skills keep the list order, those without one last',
      skills: [skill(1, null), skill(2, 20), skill(3, 10), skill(4, 20)],
      categories: [category(20), category(10)],
      expected: ['C20: S2 S4', 'C10: S3', '(none): S1'],
    },
    {
      case: 'skills without a category join the General card, in the list order',
      skills: [skill(1, null), skill(2, 999), skill(3, 10), skill(4, null)],
      categories: [category(10), category(999, 'General')],
      expected: ['C10: S3', 'General: S1 S2 S4'],
    },
    {
      case: 'a General category without skills of its own gets the card of those without one',
      skills: [skill(1, null)],
      categories: [category(999, 'General'), category(10)],
      expected: ['General: S1'],
    },
    {
      case: 'a category without skills and an empty uncategorised group get no card',
      skills: [skill(1, 10)],
      categories: [category(20), category(10)],
      expected: ['C10: S1'],
    },
    {
      case: 'a skill whose category is gone is on no card',
      skills: [skill(1, 99), skill(2, null)],
      categories: [category(10)],
      expected: ['(none): S2'],
    },
  ])('$case', ({ skills, categories, expected }) => {
    expect(shape(skills, categories)).toEqual(expected);
  });

  it('counts the skills of a category by id, those without one for General', () => {
    const skills = [skill(1, 10), skill(2, 10), skill(3, null), skill(4, 20), skill(5, 999)];
    const counts = [category(10), category(20), category(30), category(999, 'General')].map((c) =>
      skillCount(skills, c),
    );
    expect(counts).toEqual([2, 1, 0, 2]);
  });
});
