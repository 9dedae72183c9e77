// The member dialog's FTE field: a value a member cannot hold is refused with
// its reason under the field, and what was typed stays.
import '@testing-library/jest-dom/vitest';
import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { MemberDialog } from './MemberDialog';

afterEach(cleanup);

async function typeFte(text: string) {
  const onSave = vi.fn(() => true);
  const user = userEvent.setup();
  render(<MemberDialog open onOpenChange={() => undefined} member={null} onSave={onSave} />);
  const dialog = screen.getByRole('dialog', { name: 'Add Team Member' });
  await user.type(within(dialog).getByLabelText('Name'), 'Ada');
  const fte = within(dialog).getByLabelText('FTE');
  await user.clear(fte);
  if (text !== '') await user.type(fte, text);
  await user.click(within(dialog).getByRole('button', { name: 'Add Member' }));
  return { dialog, fte, onSave };
}

describe('MemberDialog FTE', () => {
  it.each([
    { typed: '5', reason: 'FTE must be a number from 0 to 2 (1 is full time, 0.5 half time).' },
    { typed: '-1', reason: 'FTE must be a number from 0 to 2 (1 is full time, 0.5 half time).' },
    { typed: '2.01', reason: 'FTE must be a number from 0 to 2 (1 is full time, 0.5 half time).' },
    { typed: '', reason: 'Enter an FTE from 0 to 2 (1 is full time).' },
  ])('refuses "$typed" with its reason', async ({ typed, reason }) => {
    const { dialog, fte, onSave } = await typeFte(typed);
    expect(onSave).not.toHaveBeenCalled();
    expect(within(dialog).getByRole('button', { name: 'Add Member' })).toBeDisabled();
    expect(fte).toHaveAccessibleDescription(expect.stringContaining(reason) as string);
    expect(fte).toHaveAttribute('aria-invalid', 'true');
    expect(fte).toHaveValue(typed === '' ? null : Number(typed));
    expect(screen.getByRole('dialog', { name: 'Add Team Member' })).toBe(dialog);
  });

  it.each([
    { typed: '0', fte: 0 },
    { typed: '0.5', fte: 0.5 },
    { typed: '1', fte: 1 },
    { typed: '2', fte: 2 },
  ])('saves "$typed" as $fte', async ({ typed, fte }) => {
    const { onSave } = await typeFte(typed);
    expect(onSave).toHaveBeenCalledWith('Ada', '', fte);
  });

  it('keeps the dialog open with what was typed when the save answers false', async () => {
    const onSave = vi.fn(() => Promise.resolve(false));
    const user = userEvent.setup();
    render(<MemberDialog open onOpenChange={() => undefined} member={null} onSave={onSave} />);
    const dialog = screen.getByRole('dialog', { name: 'Add Team Member' });
    await user.type(within(dialog).getByLabelText('Name'), 'Ada');
    await user.click(within(dialog).getByRole('button', { name: 'Add Member' }));
    expect(onSave).toHaveBeenCalledTimes(1);
    expect(await screen.findByRole('dialog', { name: 'Add Team Member' })).toBe(dialog);
    expect(within(dialog).getByLabelText('Name')).toHaveValue('Ada');
  });
});
