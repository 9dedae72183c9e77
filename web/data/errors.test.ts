// Error texts and toasts.
import { toast } from 'sonner';
import { describe, expect, it, vi } from 'vitest';
import {
  ERROR_TOAST_DURATION_MS,
  errorMessage,
  installUnhandledRejectionHandler,
  reportError,
} from './errors';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

const cyclic: Record<string, unknown> = {};
cyclic.self = cyclic;

describe('errorMessage', () => {
  it.each([
    { error: new Error('disk full'), text: 'disk full' },
    { error: 'plain text', text: 'plain text' },
    { error: { code: 5 }, text: '{"code":5}' },
    { error: 42, text: '42' },
    { error: null, text: 'null' },
    { error: undefined, text: '' },
    { error: cyclic, text: '[object Object]' },
  ])('gives $text', ({ error, text }) => {
    expect(errorMessage(error)).toBe(text);
  });
});

describe('reporting', () => {
  it('logs the title with ":" and toasts the title with the error text', () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const error = new Error('no such table');
    reportError('Failed to load teams', error);
    expect(logged).toHaveBeenCalledWith('Failed to load teams:', error);
    expect(toast.error).toHaveBeenCalledWith('Failed to load teams', {
      description: 'no such table',
      duration: ERROR_TOAST_DURATION_MS,
    });
    logged.mockRestore();
  });

  it('shows the same failure again in the toast already shown, and another failure beside it', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    let shown = 0;
    vi.mocked(toast.error)
      .mockClear()
      .mockImplementation(() => ++shown);
    const refused = new Error('attempt to write a readonly database');
    reportError('Failed to save allocation — change reverted', refused);
    reportError('Failed to save allocation — change reverted', refused);
    reportError('Failed to save allocation — change reverted', new Error('disk I/O error'));
    reportError('Failed to save note — change reverted', refused);
    const ids = vi.mocked(toast.error).mock.calls.map(([, options]) => options?.id);
    // the repeat goes to toast 1; the others are new toasts
    expect(ids).toEqual([undefined, 1, undefined, undefined]);
    vi.mocked(toast.error).mockReset();
    vi.mocked(console.error).mockRestore();
  });

  it.each([
    { reason: 'a text', options: { description: 'a text', duration: ERROR_TOAST_DURATION_MS } },
    {
      reason: { why: 'object' },
      options: { description: '{"why":"object"}', duration: ERROR_TOAST_DURATION_MS },
    },
    { reason: undefined, options: { duration: ERROR_TOAST_DURATION_MS } },
  ])('shows an unhandled rejection ($reason) as "Something went wrong"', ({ reason, options }) => {
    installUnhandledRejectionHandler();
    installUnhandledRejectionHandler(); // once only
    vi.mocked(toast.error).mockClear();
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const event = new Event('unhandledrejection') as Event & { reason?: unknown };
    event.reason = reason;
    window.dispatchEvent(event);
    expect(logged).toHaveBeenCalledWith('Unhandled rejection:', reason);
    expect(toast.error).toHaveBeenCalledTimes(1);
    expect(toast.error).toHaveBeenCalledWith('Something went wrong', options);
    logged.mockRestore();
  });
});
