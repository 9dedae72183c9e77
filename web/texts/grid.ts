// Every text of the planner grid: its empty states and period buttons, the
// table's headers, rows and cells and what a screen reader says for them, the
// allocation popover, the over/spare strip, the period menu and dialog and the
// removal's confirmation, the toasts of cell and period actions and their undo,
// and the allocation store's toasts and failure titles. The grid's commands
// carry their own menu labels and shortcut descriptions (gridCommands.ts).
import type { AllocationCategory } from '../model/types';
import { formatPercent } from '../rules/percent';
import { plural } from '../rules/plural';

/** The grid's empty states, period buttons and the removal of the last period. */
export const plannerGridTexts = {
  /** The view's level-one heading, for assistive technology. */
  heading: 'Planner',
  noMembersTitle: 'No Team Members',
  noDepartmentsDescription:
    'Start by creating a department, then add teams and members to plan capacity.',
  addFirstDepartment: 'Add Your First Department',
  noMembersDescription:
    'Your departments have no members yet. Add teams and members to start planning capacity.',
  goToTeams: 'Go to Teams',
  grid: 'Allocation grid',
  addPeriod: 'Add period',
  removeLastPeriod: 'Remove last period',
  removeTitle: (period: string) => `Remove ${period}?`,
  removeConfirm: 'Remove Period',
} as const;

/** The table: its name, its header row and the member rows' auto-fill toggles. */
export const gridTableTexts = {
  grid: 'Allocations by member and period',
  memberColumn: 'Team Member',
  periodButtonsColumn: 'Periods',
  autoFillOnHint: 'Auto-fill enabled — click to disable',
  autoFillOffHint: 'Auto-fill disabled — click to enable',
  toggleAutoFill: (member: string) => `Toggle auto-fill for ${member}`,
} as const;

/** A period's column heading and its menu. */
export const periodHeaderTexts = {
  options: (period: string) => `Options for ${period}`,
  hasNote: 'Has note',
  holidays: (count: number) => `${count}× holiday`,
  edit: 'Edit period…',
  copyFromPrevious: 'Copy allocations from previous period',
} as const;

/** A team row's average in one period, as the row shows it. */
export function teamAverageText(average: number): string {
  return `avg ${average}%`;
}

/** A member's cell: its text when empty and the names of its marks. */
export const allocationCellTexts = {
  empty: '-',
  hasTimeOff: 'Has time off in this period',
  hasNote: 'Has note',
} as const;

/** The allocation popover of a cell. */
export const allocationPopoverTexts = {
  title: 'Allocation',
  total: 'Total',
  ofCapacity: (capacity: number) => ` of ${capacity}% capacity`,
  applyRemaining: 'Apply to remaining periods',
  applyAll: 'Apply to all periods',
  projects: 'Projects',
  ofProjectWork: (projectWork: number) => `of ${formatPercent(projectWork)}% Project Work`,
  unassigned: (remainder: number) => `Unassigned: ${formatPercent(remainder)}%`,
  projectsExceed: (excess: number) => `Projects exceed Project Work by ${formatPercent(excess)}%`,
  note: 'Note',
  notePlaceholder: 'Why these numbers? e.g. covering support rota',
} as const;

/** The strip of who is over or under capacity in the current period. */
function overSpareAmount(delta: number, kind: 'over' | 'spare'): string {
  return `${kind === 'over' ? '+' : ''}${formatPercent(delta)}%`;
}

export const overSpareStripTexts = {
  group: 'Over and spare capacity',
  over: 'Over:',
  spare: 'Spare:',
  chip: (name: string, delta: number, kind: 'over' | 'spare') =>
    `${name} ${overSpareAmount(delta, kind)}`,
  amount: (delta: number, kind: 'over' | 'spare') => overSpareAmount(delta, kind),
  showFewer: 'Show fewer',
  more: (count: number) => `+${count} more`,
} as const;

// What a screen reader says for the grid's cells and headers. The visible text
// of a cell is its total alone ("60%", "-"), which tells a listener neither whose
// cell it is nor which period, so each name carries both.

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
  const value =
    average === null || average === undefined ? 'no allocation' : teamAverageText(average);
  return `${teamName}, ${periodName}: ${value}`;
}

/** A team row's heading: "Team Platform, 3 members". */
export function teamRowName(teamName: string, memberCount: number): string {
  return `Team ${teamName}, ${plural(memberCount, 'member')}`;
}

/** A member row's heading, without the auto-fill toggle inside it: "Ada, Engineer". */
export function memberRowName(memberName: string, role: string): string {
  return role === '' ? memberName : `${memberName}, ${role}`;
}

/** A period's column heading without its options button: "Sprint 3, from 03-14, 1× holiday". */
export function periodHeaderName(
  periodName: string,
  start: string,
  holidayCount: number,
  current: boolean,
): string {
  const parts = [periodName, `from ${start}`];
  if (holidayCount > 0) parts.push(periodHeaderTexts.holidays(holidayCount));
  if (current) parts.push('current period');
  return parts.join(', ');
}

/** The dialog that edits a period. */
export const editPeriodDialogTexts = {
  title: 'Edit Period',
  description:
    'Rename or adjust dates without touching any allocations. Changing dates recalculates Leave from recorded absences.',
  save: 'Save',
  name: 'Name',
  namePlaceholder: 'e.g. Sprint 42 — Checkout',
  start: 'Start',
  end: 'End',
  note: 'Note (optional)',
  notePlaceholder: 'e.g. Release hardening sprint',
  nameTaken: (name: string) => `A period named "${name}" already exists`,
  nameTakenWhy: 'Period names must be unique so exports stay unambiguous.',
} as const;

/** Adding, removing, editing and copying periods. */
export const periodActionTexts = {
  addFailed: 'Failed to add period',
  removeFailed: 'Failed to remove period',
  cannotAdd: (viewType: string) => `Cannot add a period to a planner of view type "${viewType}"`,
  added: (period: string) => `Added ${period}`,
  autoFilled: (members: number) => `Auto-filled allocations for ${plural(members, 'member')}`,
  removed: (period: string) => `Removed ${period}`,
  updated: (period: string) => `Updated ${period}`,
  copied: (from: string, to: string) => `Copied allocations from ${from} to ${to}`,
  removeConfirmation: (count: number) =>
    count === 1
      ? '1 team member has allocations in this period. Removing it permanently deletes them.'
      : `${count} team members have allocations in this period. Removing it permanently deletes them.`,
} as const;

/** Copy, paste, the fills and clear, and the undo every bulk change offers. */
export const cellActionTexts = {
  copied: 'Allocation copied',
  pasted: 'Allocation pasted',
  cleared: 'Allocation cleared',
  noPeriodsRight: 'No periods to the right',
  filledRight: (count: number, wording: 'menu' | 'keyboard' | 'popover') => {
    if (wording === 'popover') return `Applied to ${plural(count, 'remaining period')}`;
    if (wording === 'menu') return `Filled ${plural(count, 'period')} to the right`;
    return `Filled ${plural(count, 'period')}`;
  },
  filledAll: (count: number) => `Applied to all ${count} periods`,
  undo: 'Undo',
} as const;

/** "Undone", or, when some changes met a period, member or category removed since, how many. */
export function undoneMessage({
  restored,
  skipped,
}: {
  restored: number;
  skipped: number;
}): string {
  if (skipped === 0) return 'Undone';
  const gone = skipped === 1 ? '1 no longer applies' : `${skipped} no longer apply`;
  return `Undid ${plural(restored, 'change')}; ${gone}`;
}

/** The refusal of a paste into a percentage field. */
export const percentInputTexts = {
  refusedPaste: 'Pasted text is not one number',
  refusedPasteWhy: 'A percentage is one number, such as 12.5. The field keeps its value.',
} as const;

/** The allocation store's failure titles, console titles and its refusal of a taken name. */
export const allocationStoreTexts = {
  failures: {
    loadAllocations: 'Failed to load allocations',
    createCategory: 'Failed to create category',
    updateCategory: 'Failed to update category',
    deleteCategory: 'Failed to delete category',
    saveAllocation: 'Failed to save allocation — change reverted',
    saveAllocations: 'Failed to save allocations — changes reverted',
    undo: 'Failed to undo — changes reverted',
    saveNote: 'Failed to save note — change reverted',
    copyPeriod: 'Failed to copy period allocations',
    updatePeriod: 'Failed to update period',
    autoFill: 'Failed to auto-fill the new period',
    autoFillReverted: 'Failed to auto-fill the new period — changes reverted',
  },
  logTitles: {
    allocationReplaced: 'Failed to save allocation (a later value follows):',
    noteReplaced: 'Failed to save note (a later text follows):',
    readBackAllocations: 'Failed to read back allocations:',
    readBackNote: 'Failed to read back note:',
  },
  categoryTaken: (name: string) => `A category named "${name}" already exists`,
} as const;
