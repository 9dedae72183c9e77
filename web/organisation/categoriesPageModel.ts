// The texts and groupings of the categories page.
import { plural } from '../rules/plural';
import type { Skill, SkillCategory } from '../model/types';

export function allocationCategoryDeleteDescription(name: string, count: number): string {
  return (
    `Deleting "${name}" permanently removes ${plural(count, 'allocation entry', 'allocation entries')} ` +
    'across ALL planners and periods. This cannot be undone.'
  );
}

export function skillCategoryDeleteDescription(name: string): string {
  return `Are you sure you want to delete "${name}"? Skills in this category will become uncategorised.`;
}

export function skillDeleteDescription(name: string): string {
  return `Are you sure you want to delete "${name}"? This will remove it from all team members.`;
}

export interface SkillCard {
  /** The skill category, or null for the card of skills without one. */
  category: SkillCategory | null;
  skills: Skill[];
}

/**
 * One card per skill category that has skills, in the categories' order, then
 * one for the skills without a category. A skill whose category id names no
 * category is on no card.
 */
export function skillCards(
  skills: readonly Skill[],
  categories: readonly SkillCategory[],
): SkillCard[] {
  const byCategory = new Map<number | null, Skill[]>();
  for (const skill of skills) {
    const group = byCategory.get(skill.category_id);
    if (group) group.push(skill);
    else byCategory.set(skill.category_id, [skill]);
  }
  const cards: SkillCard[] = [];
  for (const category of categories) {
    const group = byCategory.get(category.id);
    if (group) cards.push({ category, skills: group });
  }
  const uncategorised = byCategory.get(null);
  if (uncategorised) cards.push({ category: null, skills: uncategorised });
  return cards;
}

/** How many skills refer to the category by id. */
export function skillCount(skills: readonly Skill[], categoryId: number): number {
  return skills.reduce((n, skill) => (skill.category_id === categoryId ? n + 1 : n), 0);
}
