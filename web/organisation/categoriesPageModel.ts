// The groupings of the categories page.
import { defaultSkillCategory, type Skill, type SkillCategory } from '../model/types';

export interface SkillCard {
  /** The skill category, or null for the card of skills without one. */
  category: SkillCategory | null;
  skills: Skill[];
}

/**
 * Whether the skill is in the category. A skill saved without a category is stored as
 * "General" and grouped with it everywhere (skills matrix, dashboard); so it is here, on the
 * card and in the count of the category of that name.
 */
function isIn(skill: Skill, category: SkillCategory): boolean {
  return (
    skill.category_id === category.id ||
    (skill.category_id === null && category.name === defaultSkillCategory)
  );
}

/** The category that the skills without one are shown with: the first named "General". */
function generalCategory(categories: readonly SkillCategory[]): SkillCategory | undefined {
  return categories.find((category) => category.name === defaultSkillCategory);
}

/**
 * One card per skill category that has skills, in the categories' order; the skills without a
 * category join the "General" category's card, or stand on a card of their own (titled
 * "General") after the others when no category bears that name. A skill whose category id
 * names no category is on no card.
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
  const general = generalCategory(categories);
  const cards: SkillCard[] = [];
  for (const category of categories) {
    const group =
      category === general
        ? skills.filter((skill) => isIn(skill, category))
        : (byCategory.get(category.id) ?? []);
    if (group.length > 0) cards.push({ category, skills: group });
  }
  const uncategorised = byCategory.get(null);
  if (uncategorised && !general) cards.push({ category: null, skills: uncategorised });
  return cards;
}

/** How many skills are in the category (the skills without one count for "General"). */
export function skillCount(skills: readonly Skill[], category: SkillCategory): number {
  return skills.reduce((n, skill) => (isIn(skill, category) ? n + 1 : n), 0);
}
