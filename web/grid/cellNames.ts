// What a screen reader says for the grid's cells and headers. The visible text
// of a cell is its total alone ("60%", "-"), which tells a listener neither whose
// cell it is nor which period, so each name carries both.
import type { AllocationCategory } from '../model/types';
import { plural } from '../rules/plural';
import { formatPercent } from './format';

export interface CellNameParts {
  memberName: string;
  periodName: string;
  /** The cell's value of each category, in category order. */
  values: readonly number[];
  categories: readonly Pick<AllocationCategory, 'name'>[];
  total: number;
  capacity: number;
  hasAbsence: boolean;
  hasNote: boolean;
}

/**
 * "Ada, Sprint 3: 60%, BAU 40, R&D 20", or "Ada, Sprint 3: no allocation";
 * then what the cell's colour and marks show: over capacity, time off, a note.
 */
export function allocationCellName({
  memberName,
  periodName,
  values,
  categories,
  total,
  capacity,
  hasAbsence,
  hasNote,
}: CellNameParts): string {
  const parts: string[] = [];
  if (total > 0) {
    parts.push(`${formatPercent(total)}%`);
    values.forEach((value, index) => {
      const category = categories[index];
      if (category && value > 0) parts.push(`${category.name} ${formatPercent(value)}`);
    });
    if (total > capacity) parts.push(`over ${capacity}% capacity`);
  } else {
    parts.push('no allocation');
  }
  if (hasAbsence) parts.push('has time off');
  if (hasNote) parts.push('has note');
  return `${memberName}, ${periodName}: ${parts.join(', ')}`;
}

/** A team row's cell, with its visible text: "Platform, Sprint 3: avg 27%", or "no allocation". */
export function teamAverageName(
  teamName: string,
  periodName: string,
  average: number | null | undefined,
): string {
  const value = average === null || average === undefined ? 'no allocation' : `avg ${average}%`;
  return `${teamName}, ${periodName}: ${value}`;
}

/** A team row's heading: "Team Platform, 3 members". */
export function teamRowName(teamName: string, memberCount: number): string {
  return `Team ${teamName}, ${plural(memberCount, 'member')}`;
}

/** A period's column heading without its options button: "Sprint 3, from 03-14, 1× holiday". */
export function periodHeaderName(
  periodName: string,
  start: string,
  holidayCount: number,
  current: boolean,
): string {
  const parts = [periodName, `from ${start}`];
  if (holidayCount > 0) parts.push(`${holidayCount}× holiday`);
  if (current) parts.push('current period');
  return parts.join(', ');
}
