// How failures reach the user: an error toast titled with the failed operation
// and described by the failure in the user's words (failureTexts.ts), and the
// same title with the raw error in the console.
import { toast, type ExternalToast } from 'sonner';
import { errorMessage, failureSentence } from './failureTexts';

/**
 * How long an error toast stays: long enough to read a failure with a long text
 * (an address, a path) at a user's pace; hovering or focusing the toasts holds them.
 */
export const ERROR_TOAST_DURATION_MS = 10_000;

/** An error toast that stays long enough to be read; every error toast goes through here. */
export function errorToast(title: string, options?: ExternalToast): string | number {
  return toast.error(title, { duration: ERROR_TOAST_DURATION_MS, ...options });
}

export { errorMessage };

/** The toast last shown for each title and text, so that a repeat can reuse it. */
const shownErrors = new Map<string, string | number>();

/**
 * An error toast. The same title and text again (a write refused at every
 * keystroke) reuses the toast shown for it: while that is still on screen it
 * stays the one toast instead of stacking identical ones.
 */
export function showErrorToast(title: string, description: string): void {
  const key = `${title}\u0000${description}`;
  const options = description ? { description } : undefined;
  const shown = shownErrors.get(key);
  const id = errorToast(title, shown === undefined ? options : { ...options, id: shown });
  if (id !== undefined) shownErrors.set(key, id);
}

/** Logs the title and the raw error; the toast says what failed in the user's words. */
export function reportError(title: string, error: unknown): void {
  console.error(`${title}:`, error);
  showErrorToast(title, failureSentence(error));
}

let rejectionHandlerInstalled = false;

/** Reports promise rejections that nothing handled; installed once at page start. */
export function installUnhandledRejectionHandler(): void {
  if (rejectionHandlerInstalled) return;
  rejectionHandlerInstalled = true;
  window.addEventListener('unhandledrejection', (event: PromiseRejectionEvent) => {
    const reason: unknown = event.reason;
    console.error('Unhandled rejection:', reason);
    showErrorToast('Something went wrong', failureSentence(reason));
  });
}

/** Runs a write; a failure is reported under the title and answers false. */
export async function stored(title: string, write: () => Promise<unknown>): Promise<boolean> {
  try {
    await write();
    return true;
  } catch (error) {
    reportError(title, error);
    return false;
  }
}

/** Runs an insert; a failure is reported under the title and answers null. */
export async function inserted(
  title: string,
  insert: () => Promise<number>,
): Promise<number | null> {
  try {
    return await insert();
  } catch (error) {
    reportError(title, error);
    return null;
  }
}
