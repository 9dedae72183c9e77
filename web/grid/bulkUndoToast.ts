// The toast of every bulk change of the grid and of a period copy: it offers
// "Undo" for 6 seconds, which undoes the newest bulk change.
import { toast } from 'sonner';
import { useAllocationStore, type UndoOutcome } from '../data/allocationStore';
import { plural } from '../rules/plural';

export const BULK_UNDO_TOAST_MS = 6000;

/** "Undone", or, when some changes met a period, member or category removed since, how many. */
export function undoneMessage({ restored, skipped }: UndoOutcome): string {
  if (skipped === 0) return 'Undone';
  const gone = skipped === 1 ? '1 no longer applies' : `${skipped} no longer apply`;
  return `Undid ${plural(restored, 'change')}; ${gone}`;
}

export function showBulkUndoToast(message: string): void {
  toast.success(message, {
    duration: BULK_UNDO_TOAST_MS,
    action: {
      label: 'Undo',
      onClick: () => {
        void useAllocationStore
          .getState()
          .undoLastBulk()
          .then((undone) => {
            if (undone) toast.success(undoneMessage(undone));
          });
      },
    },
  });
}
