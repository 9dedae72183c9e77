// How failures reach the user: an error toast titled with the failed operation
// and described by the error's text, and the same title in the console.
import { toast } from 'sonner';

/** An error's message, a text unchanged, anything else as its JSON text. */
export function errorMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === 'string') return error;
  try {
    // undefined (a rejection without a reason) gives no text
    return JSON.stringify(error) ?? '';
  } catch {
    // cyclic objects and BigInts have no JSON text
    return String(error);
  }
}

export function reportError(title: string, error: unknown): void {
  console.error(`${title}:`, error);
  const description = errorMessage(error);
  toast.error(title, description ? { description } : undefined);
}

let rejectionHandlerInstalled = false;

/** Reports promise rejections that nothing handled; installed once at page start. */
export function installUnhandledRejectionHandler(): void {
  if (rejectionHandlerInstalled) return;
  rejectionHandlerInstalled = true;
  window.addEventListener('unhandledrejection', (event: PromiseRejectionEvent) => {
    const reason: unknown = event.reason;
    console.error('Unhandled rejection:', reason);
    const description = errorMessage(reason);
    toast.error('Something went wrong', description ? { description } : undefined);
  });
}
