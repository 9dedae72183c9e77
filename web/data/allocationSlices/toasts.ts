// Every toast the allocation store raises, and the titles it reports failures
// under; their words are in texts/grid.ts.
import { errorToast, reportError } from '../errors';
import { allocationStoreTexts } from '../../texts/grid';

export const failures = allocationStoreTexts.failures;

/** Console titles of failures that show no toast. */
export const logTitles = allocationStoreTexts.logTitles;

export function reportFailure(title: string, error: unknown): void {
  reportError(title, error);
}

export function refuseDuplicateCategory(name: string): void {
  errorToast(allocationStoreTexts.categoryTaken(name));
}
