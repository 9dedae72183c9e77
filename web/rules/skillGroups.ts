// Skills gathered by their category text, the groups in the categories' order:
// what the skills matrix draws on every member card and the dashboard counts.
import { defaultSkillCategory, type Skill, type SkillCategory } from '../model/types';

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
