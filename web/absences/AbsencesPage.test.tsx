// The absences page against the real dev host: what the user records through
// its dialogs reaches the database, and Leave is derived again from it.
import '@testing-library/jest-dom/vitest';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { toast } from 'sonner';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { dbInsertTimeOff, dbListPublicHolidays, dbListTimeOff } from '../data/absences';
import { useAllocationStore } from '../data/allocationStore';
import { allocationKey } from '../model/keys';
import { dbInsertPeriod } from '../data/periods';
import { usePlannerStore } from '../data/plannerStore';
import { useTeamStore } from '../data/teamStore';
import { addDaysToDay } from '../rules/periods';
import { setupDevhost } from '../test-support/devhost';
import {
  createPlannerFixture,
  storedAllocations,
  type PlannerFixture,
} from '../test-support/plannerFixture';
import { AbsencesPage } from './AbsencesPage';
import { easterSunday, holidaysFor } from './holidayCalendars';
import { ERROR_TOAST_DURATION_MS } from '../data/errors';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

const host = setupDevhost();
// Before a wait for what the page shows after an action, the test lets the host answer every
// call the action made (`settled`): the wait then covers the page's own drawing only, however
// slow the host's round trips are on a busy machine.

beforeEach(() => {
  vi.mocked(toast.error).mockClear();
  vi.mocked(toast.success).mockClear();
  setBridgeTransport(host().transport);
});
afterEach(cleanup);

/** A planner loaded into the stores the way the root view's load chain does it. */
async function openPlanner(name: string, extra?: (p: PlannerFixture) => Promise<void>) {
  const p = await createPlannerFixture(name, { members: 2, periods: 2 });
  await extra?.(p);
  usePlannerStore.setState({ activePlannerId: p.plannerId });
  await useTeamStore.getState().loadDepartments(p.plannerId);
  await useAllocationStore.getState().loadCategories();
  await useAllocationStore.getState().loadPeriods(p.plannerId);
  await useAllocationStore.getState().loadAllocations(p.plannerId);
  const leave = useAllocationStore.getState().categories.find((c) => c.name === 'Leave')!;
  return { ...p, leaveId: leave.id };
}

function panel(heading: string): HTMLElement {
  return screen.getByRole('heading', { name: heading }).closest('section')!;
}

async function choose(user: ReturnType<typeof userEvent.setup>, field: string, option: string) {
  await user.click(screen.getByRole('combobox', { name: field }));
  await user.click(await screen.findByRole('option', { name: option }));
}

const heldLeave = (memberId: number, periodId: number, leaveId: number) =>
  useAllocationStore.getState().allocations.get(allocationKey(memberId, periodId, leaveId));

describe('time off', () => {
  it('is recorded through the dialog, derives Leave, and is deleted after confirmation', async () => {
    const user = userEvent.setup();
    const p = await openPlanner('Time off');
    const [ada, bo] = p.memberIds;
    const [sprint1, sprint2] = p.periodIds;
    render(<AbsencesPage />);
    await host().settled();
    await within(panel('Time Off')).findByText('(0)');

    await user.click(screen.getByRole('button', { name: 'Add Time Off' }));
    const dialog = await screen.findByRole('dialog', { name: 'Add Time Off' });
    const add = within(dialog).getByRole('button', { name: 'Add Time Off' });
    expect(add).toBeDisabled();
    await choose(user, 'Member', 'M0 (Platform)');
    fireEvent.change(within(dialog).getByLabelText('First day'), {
      target: { value: '2026-01-08' },
    });
    fireEvent.change(within(dialog).getByLabelText('Last day'), {
      target: { value: '2026-01-07' },
    });
    expect(add).toBeDisabled(); // the last day before the first
    expect(within(dialog).getByLabelText('Last day')).toHaveAttribute('min', '2026-01-08');
    fireEvent.change(within(dialog).getByLabelText('First day'), {
      target: { value: '2026-01-07' },
    });
    fireEvent.change(within(dialog).getByLabelText('Last day'), {
      target: { value: '2026-01-08' },
    });
    await choose(user, 'Type', 'Sick');
    await user.type(within(dialog).getByLabelText('Note (optional)'), '  Flu  ');
    await user.click(add);
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    await host().settled();

    const row = await within(panel('Time Off')).findByText('M0');
    const line = row.closest('li')!;
    expect(line).toHaveTextContent('Wed 7 Jan 2026 – Thu 8 Jan 2026');
    expect(within(line).getByText('Sick')).toBeInTheDocument();
    expect(within(line).getByText('Flu')).toBeInTheDocument();
    expect(within(panel('Time Off')).getByText('(1)')).toBeInTheDocument();
    expect(await dbListTimeOff(p.plannerId)).toMatchObject([
      {
        member_id: ada,
        start_date: '2026-01-07',
        end_date: '2026-01-08',
        type: 'sick',
        note: 'Flu',
      },
    ]);
    // 2 of 10 working days off; the other period is written as 0, i.e. no row
    await waitFor(() => expect(heldLeave(ada, sprint1, p.leaveId)).toBe(20));
    const stored = await storedAllocations(p.plannerId);
    expect(stored.get(allocationKey(ada, sprint1, p.leaveId))).toBe(20);
    expect(stored.has(allocationKey(ada, sprint2, p.leaveId))).toBe(false);
    expect(stored.has(allocationKey(bo, sprint1, p.leaveId))).toBe(false);
    expect(toast.success).toHaveBeenCalledWith('Leave recalculated for 1 member');

    await user.click(screen.getByRole('button', { name: 'Delete time off for M0' }));
    const confirm = await screen.findByRole('dialog', { name: 'Delete Time Off' });
    expect(confirm).toHaveTextContent(
      "Delete M0's time off (Wed 7 Jan 2026 – Thu 8 Jan 2026)? Their Leave allocation will be recalculated.",
    );
    await user.click(within(confirm).getByRole('button', { name: 'Delete' }));
    await host().settled();
    await within(panel('Time Off')).findByText('(0)');
    await waitFor(() => expect(heldLeave(ada, sprint1, p.leaveId)).toBeUndefined());
    expect((await storedAllocations(p.plannerId)).size).toBe(0);
    expect(await dbListTimeOff(p.plannerId)).toEqual([]);
  });

  it('lists what the store holds: newest first, unknown members and types as stored', async () => {
    await openPlanner('Listing', async (fx) => {
      await dbInsertTimeOff(fx.memberIds[0], '2026-01-12', '2026-01-12', 'holiday', '');
      // a type no dialog offers, as an imported planner file can bring
      await dbInsertTimeOff(
        fx.memberIds[1],
        '2026-02-02',
        '2026-02-03',
        'conference' as never,
        'Summit',
      );
    });
    // the second member is gone from the loaded tree
    useTeamStore.setState((s) => ({
      departments: s.departments.map((d) => ({
        ...d,
        teams: d.teams.map((t) => ({ ...t, members: t.members.slice(0, 1) })),
      })),
    }));
    render(<AbsencesPage />);
    await host().settled();
    const list = await within(panel('Time Off')).findByRole('list');
    await waitFor(() => expect(within(list).getAllByRole('listitem')).toHaveLength(2));
    const [first, second] = within(list).getAllByRole('listitem');
    expect(first).toHaveTextContent('Unknown member');
    expect(first).toHaveTextContent('Mon 2 Feb 2026 – Tue 3 Feb 2026');
    expect(within(first).getByText('conference')).toBeInTheDocument();
    expect(second).toHaveTextContent(/^M0Mon 12 Jan 2026Holiday$/); // one day, no note

    await userEvent.click(
      within(first).getByRole('button', { name: 'Delete time off for Unknown member' }),
    );
    expect(await screen.findByRole('dialog', { name: 'Delete Time Off' })).toHaveTextContent(
      "Delete Unknown member's time off (Mon 2 Feb 2026 – Tue 3 Feb 2026)?",
    );
    await userEvent.click(screen.getByRole('button', { name: 'Cancel' }));

    useTeamStore.setState({ departments: [] });
    expect(await screen.findByRole('button', { name: 'Add Time Off' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Add Holiday' })).toBeEnabled();
    expect(screen.getByRole('button', { name: 'Import Holidays' })).toBeEnabled();
  });
});

describe('public holidays', () => {
  it('are added for everyone, refused twice on one date, and deleted after confirmation', async () => {
    const user = userEvent.setup();
    const p = await openPlanner('Holidays');
    const [ada, bo] = p.memberIds;
    const [sprint1] = p.periodIds;
    render(<AbsencesPage />);
    await host().settled();
    await within(panel('Public Holidays')).findByText('(0)');
    expect(
      screen.getByText(/^No public holidays yet\. Add your country's bank holidays/),
    ).toBeInTheDocument();

    const addHoliday = async (date: string, name: string) => {
      await user.click(screen.getByRole('button', { name: 'Add Holiday' }));
      const dialog = await screen.findByRole('dialog', { name: 'Add Public Holiday' });
      fireEvent.change(within(dialog).getByLabelText('Date'), { target: { value: date } });
      await user.type(within(dialog).getByLabelText('Name'), name);
      await user.click(within(dialog).getByRole('button', { name: 'Add Holiday' }));
      await host().settled();
    };

    await user.click(screen.getByRole('button', { name: 'Add Holiday' }));
    const dialog = await screen.findByRole('dialog', { name: 'Add Public Holiday' });
    fireEvent.change(within(dialog).getByLabelText('Date'), { target: { value: '2026-01-07' } });
    await user.type(within(dialog).getByLabelText('Name'), '   ');
    expect(within(dialog).getByRole('button', { name: 'Add Holiday' })).toBeDisabled();
    await user.click(within(dialog).getByRole('button', { name: 'Cancel' }));

    await addHoliday('2026-01-07', '  Founders Day  ');
    await within(panel('Public Holidays')).findByText('(1)');
    expect(screen.getByText('Founders Day').closest('li')).toHaveTextContent(
      'Wed 7 Jan 2026Founders Day',
    );
    await waitFor(() => expect(heldLeave(ada, sprint1, p.leaveId)).toBe(10));
    expect(heldLeave(bo, sprint1, p.leaveId)).toBe(10);
    expect(toast.success).toHaveBeenCalledWith('Leave recalculated for 2 members');

    // A second holiday on the day is refused in the dialog, which keeps what was typed.
    await addHoliday('2026-01-07', 'Again');
    await waitFor(() =>
      expect(toast.error).toHaveBeenCalledWith(
        'There is already a public holiday on Wed 7 Jan 2026: "Founders Day"',
        {
          description: 'A planner keeps one public holiday per day.',
          duration: ERROR_TOAST_DURATION_MS,
        },
      ),
    );
    const refused = screen.getByRole('dialog', { name: 'Add Public Holiday' });
    expect(within(refused).getByLabelText('Name')).toHaveValue('Again');
    expect(within(refused).getByLabelText('Date')).toHaveValue('2026-01-07');
    await user.click(within(refused).getByRole('button', { name: 'Cancel' }));
    expect(await dbListPublicHolidays(p.plannerId)).toMatchObject([{ name: 'Founders Day' }]);

    await user.click(screen.getByRole('button', { name: 'Delete Founders Day' }));
    const confirm = await screen.findByRole('dialog', { name: 'Delete Public Holiday' });
    expect(confirm).toHaveTextContent(
      'Delete "Founders Day" (Wed 7 Jan 2026)? Everyone\'s Leave allocation will be recalculated.',
    );
    await user.click(within(confirm).getByRole('button', { name: 'Delete' }));
    await host().settled();
    await within(panel('Public Holidays')).findByText('(0)');
    await waitFor(() => expect(heldLeave(ada, sprint1, p.leaveId)).toBeUndefined());
    expect((await storedAllocations(p.plannerId)).size).toBe(0);
  });

  it('are imported from a built-in calendar; a second import skips every entry', async () => {
    const user = userEvent.setup();
    const year = new Date().getFullYear();
    const goodFriday = addDaysToDay(easterSunday(year), -2);
    // A Monday-to-Sunday period holding Good Friday: 1 of 5 working days off.
    let holyWeek = 0;
    const p = await openPlanner('Import', async (fx) => {
      holyWeek = await dbInsertPeriod(
        fx.plannerId,
        'Holy week',
        addDaysToDay(goodFriday, -4),
        addDaysToDay(goodFriday, 2),
        2,
      );
    });
    const expected = holidaysFor('de', year);
    render(<AbsencesPage />);
    await host().settled();

    await user.click(screen.getByRole('button', { name: 'Import Holidays' }));
    let dialog = await screen.findByRole('dialog', { name: 'Import Public Holidays' });
    expect(within(dialog).getByRole('combobox', { name: 'Year' })).toHaveTextContent(String(year));
    await choose(user, 'Country', 'Germany (National)');
    const preview = within(dialog).getByRole('list', { name: 'Holidays to add' });
    expect(within(preview).getAllByRole('listitem')).toHaveLength(expected.length);
    expect(within(preview).getByText('Karfreitag').previousSibling).toHaveTextContent(
      /^Fri \d+ (Mar|Apr)$/,
    );
    await user.click(
      within(dialog).getByRole('button', { name: `Add ${expected.length} Holidays` }),
    );
    await host().settled();
    await within(panel('Public Holidays')).findByText(`(${expected.length})`);
    await waitFor(() =>
      expect(toast.success).toHaveBeenCalledWith(`Added ${expected.length} holidays`, undefined),
    );
    expect((await dbListPublicHolidays(p.plannerId)).map((h) => [h.date, h.name])).toEqual(
      expected.map((h) => [h.date, h.name]),
    );
    await waitFor(() => expect(heldLeave(p.memberIds[0], holyWeek, p.leaveId)).toBe(20));
    expect(toast.success).toHaveBeenCalledTimes(1); // the import announces no Leave toast

    // The dialog keeps the last choice while the page is shown.
    await user.click(screen.getByRole('button', { name: 'Import Holidays' }));
    dialog = await screen.findByRole('dialog', { name: 'Import Public Holidays' });
    expect(within(dialog).getByRole('combobox', { name: 'Country' })).toHaveTextContent(
      'Germany (National)',
    );
    await user.click(
      within(dialog).getByRole('button', { name: `Add ${expected.length} Holidays` }),
    );
    await host().settled();
    await waitFor(() =>
      expect(toast.success).toHaveBeenLastCalledWith('Added 0 holidays', {
        description: `${expected.length} already existed and were skipped`,
      }),
    );
    expect(await dbListPublicHolidays(p.plannerId)).toHaveLength(expected.length);
  });
});
