// What a planner-file import shows while it runs: one loading toast naming the
// step it is at, replaced by nothing once the import's own outcome is shown.
import { toast } from 'sonner';
import { fileActionTexts as texts } from '../texts/files';

export const IMPORT_STEPS = 4;

export interface ImportProgress {
  /** Shows step `n` of the import (from 1) with what it does. */
  step(n: number, text: string): void;
  /** Takes the progress away. */
  end(): void;
}

let shown = 0;

export function showImportProgress(): ImportProgress {
  shown += 1;
  const id = `planner-import-${shown}`;
  let started = false;
  return {
    step(n, text) {
      started = true;
      toast.loading(texts.importing, {
        id,
        description: texts.importStep(n, IMPORT_STEPS, text),
        duration: Infinity,
      });
    },
    end() {
      if (started) toast.dismiss(id);
    },
  };
}
