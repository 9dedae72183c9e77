import '@testing-library/jest-dom/vitest';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { DialogForm, FormDialog, type DialogFormProps } from './formDialog';
import { Input } from './input';

afterEach(cleanup);

/** A one-field form dialog whose open state is held the way the views hold it. */
function Harness(props: Partial<DialogFormProps> & { changes: boolean[] }) {
  const [open, setOpen] = useState(true);
  const { changes, ...formProps } = props;
  return (
    <FormDialog
      open={open}
      onOpenChange={(next) => {
        changes.push(next);
        setOpen(next);
      }}
    >
      <DialogForm
        title="New Team"
        description="Create a new team."
        confirmLabel="Create"
        onConfirm={() => undefined}
        {...formProps}
      >
        <Input aria-label="Team Name" />
      </DialogForm>
    </FormDialog>
  );
}

function setup(props: Partial<DialogFormProps> = {}) {
  const changes: boolean[] = [];
  render(<Harness {...props} changes={changes} />);
  return { changes, create: () => screen.getByRole('button', { name: 'Create' }) };
}

describe('FormDialog and DialogForm', () => {
  it('shows title and description; Cancel closes without confirming', async () => {
    const onConfirm = vi.fn();
    const { changes } = setup({ onConfirm });
    expect(screen.getByRole('dialog', { name: 'New Team' })).toHaveAccessibleDescription(
      'Create a new team.',
    );
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onConfirm).not.toHaveBeenCalled();
    expect(changes).toEqual([false]);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it.each([
    ['closes after an action that answers nothing', undefined, [false]],
    ['stays open when the action answers false', false, []],
  ])('%s', async (_case, answer, expected) => {
    const onConfirm = vi.fn(() => answer);
    const { changes, create } = setup({ onConfirm });
    await userEvent.click(create());
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(changes).toEqual(expected);
  });

  it('keeps the button disabled while it may not confirm', async () => {
    const onConfirm = vi.fn();
    const { create } = setup({ onConfirm, canConfirm: false });
    expect(create()).toBeDisabled();
    await userEvent.click(create());
    expect(onConfirm).not.toHaveBeenCalled();
  });

  it.each([
    ['true', true, [false]],
    ['false', false, []],
  ])(
    'waits for a promise, disabled meanwhile, and closes when it answers %s',
    async (_case, answer, expected) => {
      let settle: (saved: boolean) => void = () => undefined;
      const onConfirm = vi.fn(() => new Promise<boolean>((resolve) => (settle = resolve)));
      const { changes, create } = setup({ onConfirm });
      await userEvent.click(create());
      expect(create()).toBeDisabled();
      expect(changes).toEqual([]);
      await act(() => Promise.resolve(settle(answer)));
      expect(changes).toEqual(expected);
      if (!answer) expect(create()).toBeEnabled();
    },
  );

  it.each([
    ['confirms on Enter with submitOnEnter', true, 1],
    ['ignores Enter without it, even in a one-field form', false, 0],
  ])('%s', async (_case, submitOnEnter, calls) => {
    const onConfirm = vi.fn();
    setup({ onConfirm, submitOnEnter });
    await userEvent.type(screen.getByRole('textbox', { name: 'Team Name' }), 'Web{Enter}');
    expect(onConfirm).toHaveBeenCalledTimes(calls);
  });
});
