import '@testing-library/jest-dom/vitest';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { DateRangeFields } from './dateRangeFields';
import { DialogActions } from './dialogActions';

afterEach(cleanup);

describe('DialogActions', () => {
  function renderInForm(props: { onConfirm?: () => void; disabled?: boolean }) {
    const onSubmit = vi.fn((event: { preventDefault(): void }) => event.preventDefault());
    const onCancel = vi.fn();
    render(
      <form onSubmit={onSubmit}>
        <input aria-label="Name" />
        <DialogActions confirmLabel="Save" onCancel={onCancel} {...props} />
      </form>,
    );
    return { onSubmit, onCancel };
  }

  it('submits its form from the primary button and from Enter; Cancel never submits', async () => {
    const { onSubmit, onCancel } = renderInForm({});
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onCancel).toHaveBeenCalledTimes(1);
    expect(onSubmit).not.toHaveBeenCalled();
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    await userEvent.type(screen.getByRole('textbox', { name: 'Name' }), 'x{Enter}');
    expect(onSubmit).toHaveBeenCalledTimes(2);
  });

  it('with its own action runs that instead of submitting, and not while disabled', async () => {
    const onConfirm = vi.fn();
    const { onSubmit } = renderInForm({ onConfirm });
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(onSubmit).not.toHaveBeenCalled();
    cleanup();
    renderInForm({ onConfirm, disabled: true });
    expect(screen.getByRole('button', { name: 'Save' })).toBeDisabled();
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(onConfirm).toHaveBeenCalledTimes(1);
  });
});

describe('DateRangeFields', () => {
  it("names both days, and the last day's picker offers no day before the first", async () => {
    function Range() {
      const [start, setStart] = useState('');
      const [end, setEnd] = useState('');
      return (
        <DateRangeFields
          id="leave"
          startLabel="First day"
          endLabel="Last day"
          start={start}
          end={end}
          onStartChange={setStart}
          onEndChange={setEnd}
        />
      );
    }
    render(<Range />);
    const first = screen.getByLabelText('First day');
    const last = screen.getByLabelText('Last day');
    expect(last).not.toHaveAttribute('min');
    await userEvent.type(first, '2026-03-02');
    expect(first).toHaveValue('2026-03-02');
    expect(last).toHaveAttribute('min', '2026-03-02');
    await userEvent.type(last, '2026-03-06');
    expect(last).toHaveValue('2026-03-06');
  });
});
