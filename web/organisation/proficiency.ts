// Proficiency levels of a member's skill. Level 0 is never stored: it is how
// the matrix shows a skill the member has no assignment of.
import type { ProficiencyLevel } from '../model/types';
import { proficiencyTexts } from '../texts/organisation';

export const proficiencyLabels: Record<ProficiencyLevel, string> = proficiencyTexts.levels;

export const maxProficiency = 5;

/** The label of a level on the matrix's slider: "None" for 0 (or anything not a level). */
export function proficiencyLabel(level: number): string {
  return proficiencyLabels[level as ProficiencyLevel] ?? proficiencyTexts.none;
}
