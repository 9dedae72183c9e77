// The member sheet against the real dev host: what it reads, and when.
import '@testing-library/jest-dom/vitest';
import { cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { dbInsertTimeOff } from '../data/absences';
import { useAbsenceStore } from '../data/absenceStore';
import { dbSetAllocation } from '../data/allocations';
import { useAllocationStore } from '../data/allocationStore';
import { dbInsertMember, dbUpdateMember } from '../data/organisation';
import { usePlannerStore } from '../data/plannerStore';
import { dbAssignSkill, dbInsertSkill } from '../data/skills';
import { useTeamStore } from '../data/teamStore';
import { useUiStore } from '../app/uiStore';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';
import { createPlannerFixture, type PlannerFixture } from '../test-support/plannerFixture';
import { MemberSheet } from './MemberSheet';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

const host = setupDevhost();
let p: PlannerFixture;
let go: number;
let sql: number;

beforeAll(async () => {
  setBridgeTransport(host().transport);
  p = await createPlannerFixture('Sheet', { members: 2, periods: 4 });
  const [half] = p.memberIds;
  await dbUpdateMember(half, 'Ada', 'Engineer', 0.5);
  await dbUpdateMember(p.memberIds[1], 'Bo', '', 1);
  await useAllocationStore.getState().loadCategories();
  const byName = (name: string) =>
    useAllocationStore.getState().categories.find((c) => c.name === name)!.id;
  // totals 40 (BAU), 45 (BAU + Leave), 60; the fourth period is empty
  await dbSetAllocation(half, p.periodIds[0], byName('BAU'), 40);
  await dbSetAllocation(half, p.periodIds[1], byName('BAU'), 35);
  await dbSetAllocation(half, p.periodIds[1], byName('Leave'), 10);
  await dbSetAllocation(half, p.periodIds[2], byName('BAU'), 60);
  go = await dbInsertSkill('Go', 'General', '#10b981', null);
  sql = await dbInsertSkill('SQL', 'General', '#3b82f6', null);
  await dbAssignSkill(half, go, 3);
  await dbInsertTimeOff(half, '2026-03-03', '2026-03-03', 'sick', '');
  await dbInsertTimeOff(half, '2026-04-06', '2026-04-10', 'holiday', 'Easter');
  await dbInsertTimeOff(p.memberIds[1], '2026-05-01', '2026-05-01', 'other', 'not hers');
});

beforeEach(async () => {
  setBridgeTransport(host().transport);
  usePlannerStore.setState({ activePlannerId: p.plannerId });
  await useTeamStore.getState().loadDepartments(p.plannerId);
  await useAllocationStore.getState().loadPeriods(p.plannerId);
  await useAllocationStore.getState().loadAllocations(p.plannerId);
  await useAbsenceStore.getState().load(p.plannerId);
  useUiStore.getState().closeMemberSheet();
});

afterEach(cleanup);

const ada = () => p.memberIds[0];
const open = (memberId: number) => useUiStore.getState().openMemberSheet(memberId);

describe('MemberSheet', () => {
  it('shows the member, load bars against the capacity, skills and own time off', async () => {
    render(<MemberSheet />);
    open(ada());
    const sheet = await screen.findByRole('dialog');
    expect(within(sheet).getByRole('heading', { name: 'Ada' })).toBeVisible();
    expect(sheet).toHaveTextContent('Engineer');
    expect(sheet).toHaveTextContent('Platform · Engineering · 0.5 FTE');

    const bars = within(sheet).getByRole('region', { name: 'Allocation by period' });
    const rows = within(bars).getAllByRole('listitem');
    const shown = rows.map((row) => {
      const fill = row.querySelector<HTMLElement>('[data-tone]')!;
      return `${row.textContent} ${fill.dataset.tone} ${fill.style.width}`;
    });
    expect(shown).toEqual([
      'Sprint 140% ok 80%',
      'Sprint 245% warn 90%',
      'Sprint 360% over 100%',
      'Sprint 40% ok 0%',
    ]);
    expect(bars).toHaveTextContent('Capacity 50% (0.5 FTE) — bars are relative to it.');

    const skills = within(sheet).getByRole('region', { name: 'Skills' });
    expect(await within(skills).findByText('Go')).toBeVisible();
    expect(within(skills).getByRole('img', { name: 'Proficiency 3 of 5' })).toBeVisible();

    const timeOff = within(sheet).getByRole('region', { name: 'Time off' });
    expect(
      within(timeOff)
        .getAllByRole('listitem')
        .map((li) => li.textContent),
    ).toEqual(['6 Apr – 10 Apr 2026HolidayEaster', '3 MarSick']);
  });

  it('shows the empty texts of a member with nothing recorded', async () => {
    render(<MemberSheet />);
    open(p.memberIds[1]);
    const sheet = await screen.findByRole('dialog');
    expect(sheet).toHaveTextContent('No role set');
    expect(sheet).not.toHaveTextContent('Capacity');
    expect(await within(sheet).findByText(/^No skills assigned/)).toBeVisible();
    useAbsenceStore.setState({ timeOff: [] });
    expect(
      await within(sheet).findByText('None recorded — add it in the Absences view.'),
    ).toBeVisible();
  });

  it('reads skills once per opening: a skill assigned meanwhile shows on the next opening', async () => {
    const transport = controlledTransport(host().transport);
    setBridgeTransport(transport);
    const reads = () =>
      transport.calls.filter((c) => String(c.args.sql).includes('FROM member_skills ms')).length;
    render(<MemberSheet />);
    open(ada());
    const skills = within(await screen.findByRole('dialog')).getByRole('region', {
      name: 'Skills',
    });
    await within(skills).findByText('Go');
    await dbAssignSkill(ada(), sql, 2);
    // the allocations changing redraws the sheet without reading skills again
    await useAllocationStore.getState().loadAllocations(p.plannerId);
    expect(within(skills).queryByText('SQL')).toBeNull();
    expect(reads()).toBe(1);

    useUiStore.getState().closeMemberSheet();
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    open(ada());
    const again = within(await screen.findByRole('dialog')).getByRole('region', {
      name: 'Skills',
    });
    expect(await within(again).findByText('SQL')).toBeVisible();
    expect(reads()).toBe(2);
  });

  it('logs a failed skills read and shows the no-skills text, without a toast', async () => {
    const transport = controlledTransport(host().transport);
    transport.fail = (_op, args) =>
      String(args.sql).includes('FROM member_skills ms') ? new Error('disk I/O error') : null;
    setBridgeTransport(transport);
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    render(<MemberSheet />);
    open(ada());
    const sheet = await screen.findByRole('dialog');
    expect(await within(sheet).findByText(/^No skills assigned/)).toBeVisible();
    expect(logged).toHaveBeenCalledWith('Failed to load member skills:', expect.any(Error));
    logged.mockRestore();
  });

  it('closes and opens the member dialog on the member, and vanishes with the member', async () => {
    render(<MemberSheet />);
    open(ada());
    await userEvent.click(await screen.findByRole('button', { name: 'Edit Ada' }));
    const { memberSheetOpen, dialog } = useUiStore.getState();
    expect(memberSheetOpen).toBe(false);
    expect(dialog?.kind === 'member' && [dialog.member?.name, dialog.teamId]).toEqual([
      'Ada',
      p.teamId,
    ]);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());

    // A member of this case's own, so that the other cases keep theirs.
    const cy = await dbInsertMember(p.teamId, 'Cy', '', 1);
    await useTeamStore.getState().loadDepartments(p.plannerId);
    open(cy);
    await screen.findByRole('dialog');
    await useTeamStore.getState().deleteMember(cy);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  });
});
