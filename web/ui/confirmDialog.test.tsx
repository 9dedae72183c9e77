import '@testing-library/jest-dom/vitest';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { ConfirmDialog, type ConfirmDialogProps } from './confirmDialog';

afterEach(cleanup);

/** Holds the open state the way the views do, and records every change asked for. */
function Harness(
  props: Partial<ConfirmDialogProps> & { onConfirm: () => unknown; changes: boolean[] },
) {
  const [open, setOpen] = useState(true);
  return (
    <ConfirmDialog
      title="Delete Team"
      description="This cannot be undone."
      {...props}
      open={open}
      onOpenChange={(next) => {
        props.changes.push(next);
        setOpen(next);
      }}
    />
  );
}

function setup(props: Partial<ConfirmDialogProps> = {}) {
  const onConfirm = vi.fn<() => unknown>();
  const changes: boolean[] = [];
  render(<Harness {...props} onConfirm={props.onConfirm ?? onConfirm} changes={changes} />);
  return { onConfirm, changes };
}

describe('ConfirmDialog', () => {
  it('confirms once and closes at once, without waiting for what it started', async () => {
    const pending = vi.fn(() => new Promise<void>(() => {}));
    const { changes } = setup({
      confirmLabel: 'Delete',
      variant: 'destructive',
      onConfirm: pending,
    });
    const confirm = screen.getByRole('button', { name: 'Delete' });
    expect(confirm).toHaveClass('bg-destructive');
    await userEvent.click(confirm);
    expect(pending).toHaveBeenCalledTimes(1);
    expect(changes).toEqual([false]);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it.each([
    ['Cancel', () => userEvent.click(screen.getByRole('button', { name: 'Cancel' }))],
    ['the close button', () => userEvent.click(screen.getByRole('button', { name: 'Close' }))],
    ['Escape', () => userEvent.keyboard('{Escape}')],
  ])('closing with %s does not confirm', async (_how, close) => {
    const { onConfirm, changes } = setup();
    await close();
    expect(onConfirm).not.toHaveBeenCalled();
    expect(changes).toEqual([false]);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('offers "Confirm" in the default style when no label or variant is given', () => {
    setup();
    const dialog = screen.getByRole('dialog', { name: 'Delete Team' });
    expect(dialog).toHaveAccessibleDescription('This cannot be undone.');
    const confirm = screen.getByRole('button', { name: 'Confirm' });
    expect(confirm).toHaveClass('bg-primary');
    expect(confirm).not.toHaveClass('bg-destructive');
  });

  it('closes even when the action throws at once', async () => {
    const failing = () => {
      throw new Error('refused');
    };
    // The thrown error reaches the window as an uncaught error; keep it from failing the run.
    const onError = (event: ErrorEvent) => event.preventDefault();
    window.addEventListener('error', onError);
    try {
      const { changes } = setup({ onConfirm: failing });
      await userEvent.click(screen.getByRole('button', { name: 'Confirm' })).catch(() => {});
      expect(changes).toEqual([false]);
    } finally {
      window.removeEventListener('error', onError);
    }
  });
});
