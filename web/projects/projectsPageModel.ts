// Pure pieces of the projects page: date texts, entry counts and what makes
// the project dialog's input valid.
import { format } from 'date-fns';
import type { Project, ProjectAllocationMap } from '../model/types';
import { tryParseDay } from '../rules/periods';

/** A "yyyy-MM-dd" day as "6 Jan 2025"; text that names no day shows as it stands. */
export function formatProjectDate(day: string): string {
  const date = tryParseDay(day);
  return date ? format(date, 'd MMM yyyy') : day;
}

/** "<start> – <end>" with "…" for a missing side; null when the project has neither. */
export function projectDateRange(project: Pick<Project, 'start_date' | 'end_date'>): string | null {
  const start = project.start_date ? formatProjectDate(project.start_date) : null;
  const end = project.end_date ? formatProjectDate(project.end_date) : null;
  if (start === null && end === null) return null;
  return `${start ?? '…'} – ${end ?? '…'}`;
}

/** The project's entries over all members and periods: keys whose last part is its id. */
export function countProjectAllocationEntries(
  projectAllocations: ProjectAllocationMap,
  projectId: number,
): number {
  let count = 0;
  for (const key of projectAllocations.keys()) {
    if (Number(key.slice(key.lastIndexOf('-') + 1)) === projectId) count++;
  }
  return count;
}

/**
 * The target typed into the dialog: null for none (empty or blank), a number
 * of at least 0, or undefined when the text is not such a number.
 */
export function parseTargetFte(text: string): number | null | undefined {
  const trimmed = text.trim();
  if (trimmed === '') return null;
  const value = Number(trimmed);
  return Number.isFinite(value) && value >= 0 ? value : undefined;
}

export interface ProjectDraft {
  name: string;
  target: string;
  startDate: string;
  endDate: string;
}

export function canSaveProject({ name, target, startDate, endDate }: ProjectDraft): boolean {
  return (
    name.trim() !== '' &&
    parseTargetFte(target) !== undefined &&
    (startDate === '' || endDate === '' || endDate >= startDate)
  );
}

/** Whether a project's FTE falls short of its target; a project without target never does. */
export function belowTarget(fte: number, targetFte: number | null): boolean {
  return targetFte !== null && fte < targetFte;
}
