// Every toast the allocation store raises, and the titles it reports failures under.
import { errorToast, reportError } from '../errors';

export const failures = {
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
} as const;

/** Console titles of failures that show no toast. */
export const logTitles = {
  allocationReplaced: 'Failed to save allocation (a later value follows):',
  noteReplaced: 'Failed to save note (a later text follows):',
  readBackAllocations: 'Failed to read back allocations:',
  readBackNote: 'Failed to read back note:',
} as const;

export function reportFailure(title: string, error: unknown): void {
  reportError(title, error);
}

export function refuseDuplicateCategory(name: string): void {
  errorToast(`A category named "${name}" already exists`);
}
