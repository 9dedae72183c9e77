// The toast of every bulk change of the grid and of a period copy: it offers
// "Undo" for 6 seconds, which undoes the newest bulk change.
import { toast } from 'sonner';
import { useAllocationStore } from '../data/allocationStore';
import { cellActionTexts, undoneMessage } from '../texts/grid';

export const BULK_UNDO_TOAST_MS = 6000;

export function showBulkUndoToast(message: string): void {
  toast.success(message, {
    duration: BULK_UNDO_TOAST_MS,
    action: {
      label: cellActionTexts.undo,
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
