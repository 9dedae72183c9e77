// The groupings of the categories page.
import type { Skill, SkillCategory } from '../model/types';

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
