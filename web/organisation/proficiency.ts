// Proficiency levels of a member's skill. Level 0 is never stored: it is how
// the matrix shows a skill the member has no assignment of.
import type { ProficiencyLevel } from '../model/types';

export const proficiencyLabels: Record<ProficiencyLevel, string> = {
  1: 'Beginner',
  2: 'Basic',
  3: 'Intermediate',
  4: 'Advanced',
  5: 'Expert',
};

export const maxProficiency = 5;

/** The label of a level on the matrix's slider: "None" for 0 (or anything not a level). */
export function proficiencyLabel(level: number): string {
  return proficiencyLabels[level as ProficiencyLevel] ?? 'None';
}
