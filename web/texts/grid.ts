// Every text of the planner grid's actions: its empty states and period
// buttons, the period dialog and the removal's confirmation, the toasts of
// cell and period actions and their undo, and the allocation store's toasts
// and failure titles. The grid's commands carry their own menu labels and
// shortcut descriptions (gridCommands.ts).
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
