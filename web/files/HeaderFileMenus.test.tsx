// The header's file menus: what shows without a planner, and the busy labels
// that keep a second run from starting while a panel is open.
import '@testing-library/jest-dom/vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { toast } from 'sonner';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { usePlannerStore } from '../data/plannerStore';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';
import { HeaderFileMenus } from './HeaderFileMenus';

vi.mock('sonner', () => ({
  toast: { error: vi.fn(), success: vi.fn(), loading: vi.fn(), dismiss: vi.fn() },
}));

const host = setupDevhost();
beforeEach(() => {
  vi.mocked(toast.success).mockClear();
  setBridgeTransport(host().transport);
});
afterEach(cleanup);

describe('HeaderFileMenus', () => {
  it('without a planner offers only the import, with the roster import disabled', async () => {
    const user = userEvent.setup();
    usePlannerStore.setState({ planners: [], activePlannerId: null });
    render(<HeaderFileMenus />);
    expect(screen.queryByRole('button', { name: 'Export' })).not.toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Import' }));
    expect(await screen.findByRole('menuitem', { name: 'Roster from CSV…' })).toHaveAttribute(
      'aria-disabled',
      'true',
    );
    expect(screen.getByRole('menuitem', { name: 'Planner file (.brvx)' })).not.toHaveAttribute(
      'aria-disabled',
    );
  });

  it('shows the busy labels while the panels are open and gives the buttons back after', async () => {
    const user = userEvent.setup();
    const transport = controlledTransport(host().transport);
    transport.hold = (op) => op === 'dialog.open' || op === 'dialog.save';
    setBridgeTransport(transport);
    usePlannerStore.setState({
      planners: [
        {
          id: 1,
          name: 'Q1',
          view_type: 'sprint',
          sprint_length_days: 14,
          start_date: '2026-01-05',
          created_at: '',
          updated_at: '',
          auto_fill_default: 1,
        },
      ],
      activePlannerId: 1,
    });
    render(<HeaderFileMenus />);

    await user.click(screen.getByRole('button', { name: 'Export' }));
    await user.click(await screen.findByRole('menuitem', { name: 'Share plan as HTML…' }));
    await transport.waitForHeld(1);
    expect(screen.getByRole('button', { name: 'Exporting...' })).toBeDisabled();

    // The import has its own mark and runs beside an export.
    await user.click(screen.getByRole('button', { name: 'Import' }));
    await user.click(await screen.findByRole('menuitem', { name: 'Planner file (.brvx)' }));
    await transport.waitForHeld(2);
    expect(screen.getByRole('button', { name: 'Importing...' })).toBeDisabled();

    await host().pushDialogAnswers([null, null]);
    for (const call of transport.held) await call.release();
    expect(await screen.findByRole('button', { name: 'Export' })).toBeEnabled();
    expect(await screen.findByRole('button', { name: 'Import' })).toBeEnabled();
    expect(toast.success).not.toHaveBeenCalled();
  });
});
