// The projects page against the real dev host: projects are created, edited
// and deleted through its dialogs, and each shows its FTE in the current period.
import '@testing-library/jest-dom/vitest';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { useAllocationStore } from '../data/allocationStore';
import { dbUpdateMember } from '../data/organisation';
import { usePlannerStore } from '../data/plannerStore';
import { useProjectStore } from '../data/projectStore';
import {
  dbInsertProject,
  dbListProjectAllocations,
  dbListProjects,
  dbSetProjectAllocation,
} from '../data/projects';
import { useTeamStore } from '../data/teamStore';
import { currentPeriod } from '../rules/periods';
import { setupDevhost } from '../test-support/devhost';
import { createPlannerFixture, type PlannerFixture } from '../test-support/plannerFixture';
import { ProjectsPage } from './ProjectsPage';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

const host = setupDevhost();

beforeEach(() => setBridgeTransport(host().transport));
afterEach(cleanup);

async function openPlanner(
  name: string,
  seed?: (p: PlannerFixture, periodId: number) => Promise<void>,
) {
  const p = await createPlannerFixture(name, { members: 2, periods: 3 });
  usePlannerStore.setState({ activePlannerId: p.plannerId });
  await useAllocationStore.getState().loadPeriods(p.plannerId);
  const period = currentPeriod(useAllocationStore.getState().periods)!;
  await seed?.(p, period.id);
  await useTeamStore.getState().loadDepartments(p.plannerId);
  return { ...p, period };
}

function line(name: string): HTMLElement {
  return screen.getByText(name, { selector: 'div' }).closest('li')!;
}

describe('the projects page', () => {
  it('creates, edits and deletes a project through its dialogs', async () => {
    const user = userEvent.setup();
    const p = await openPlanner('Crud');
    render(<ProjectsPage />);
    await screen.findByText('No Projects Yet');
    // The header and the empty state both offer it.
    const newButtons = screen.getAllByRole('button', { name: 'New Project' });
    expect(newButtons).toHaveLength(2);
    await user.click(newButtons[1]);

    let dialog = await screen.findByRole('dialog', { name: 'New Project' });
    const name = within(dialog).getByLabelText('Project Name');
    expect(name).toHaveFocus();
    const create = within(dialog).getByRole('button', { name: 'Create Project' });
    expect(create).toBeDisabled();
    await user.type(name, '  Checkout  ');
    await user.type(within(dialog).getByLabelText('Target (FTE, optional)'), '-1');
    expect(create).toBeDisabled();
    await user.clear(within(dialog).getByLabelText('Target (FTE, optional)'));
    await user.type(within(dialog).getByLabelText('Target (FTE, optional)'), '2');
    fireEvent.change(within(dialog).getByLabelText('Start (optional)'), {
      target: { value: '2026-03-01' },
    });
    fireEvent.change(within(dialog).getByLabelText('End (optional)'), {
      target: { value: '2026-02-01' },
    });
    expect(create).toBeDisabled();
    expect(within(dialog).getByLabelText('End (optional)')).toHaveAttribute('min', '2026-03-01');
    fireEvent.change(within(dialog).getByLabelText('Start (optional)'), { target: { value: '' } });
    expect(create).toBeEnabled();
    await user.click(within(dialog).getByRole('button', { name: 'Emerald' }));
    await user.click(create);

    await screen.findByText('Checkout', { selector: 'div' });
    expect(line('Checkout')).toHaveTextContent(`… – 1 Feb 2026`);
    expect(line('Checkout')).toHaveTextContent(`0.0 FTE / 2.0 target${p.period.name}`);
    expect(await dbListProjects(p.plannerId)).toMatchObject([
      {
        name: 'Checkout',
        color: '#10b981',
        target_fte: 2,
        start_date: null,
        end_date: '2026-02-01',
        sort_order: 0,
      },
    ]);

    await user.click(screen.getByRole('button', { name: 'Edit Checkout' }));
    dialog = await screen.findByRole('dialog', { name: 'Edit Project' });
    expect(within(dialog).getByLabelText('Target (FTE, optional)')).toHaveValue(2);
    expect(within(dialog).getByRole('button', { name: 'Emerald' })).toHaveAttribute(
      'aria-pressed',
      'true',
    );
    await user.clear(within(dialog).getByLabelText('Project Name'));
    await user.type(within(dialog).getByLabelText('Project Name'), 'Payments');
    await user.clear(within(dialog).getByLabelText('Target (FTE, optional)'));
    fireEvent.change(within(dialog).getByLabelText('End (optional)'), { target: { value: '' } });
    await user.click(within(dialog).getByRole('button', { name: 'Save' }));
    await screen.findByText('Payments', { selector: 'div' });
    expect(line('Payments')).toHaveTextContent(/^Payments0\.0 FTE/); // no dates, no target
    expect(await dbListProjects(p.plannerId)).toMatchObject([
      { name: 'Payments', target_fte: null, end_date: null },
    ]);

    await user.click(screen.getByRole('button', { name: 'Delete Payments' }));
    const confirm = await screen.findByRole('dialog', { name: 'Delete Project' });
    expect(confirm).toHaveTextContent(
      'Deleting "Payments" permanently removes 0 project allocation entries across all periods.',
    );
    await user.click(within(confirm).getByRole('button', { name: 'Delete' }));
    await screen.findByText('No Projects Yet');
    expect(await dbListProjects(p.plannerId)).toEqual([]);
  });

  it('shows each project’s FTE in the current period against its target', async () => {
    const ids: Record<string, number> = {};
    const p = await openPlanner('Fte', async (fx, periodId) => {
      const [full, half] = fx.memberIds;
      await dbUpdateMember(half, 'M1', '', 0.5);
      const project = (name: string, target: number | null, order: number) =>
        dbInsertProject(fx.plannerId, name, '#6366f1', target, null, null, order);
      ids.short = await project('Short', 2, 0);
      ids.met = await project('Met', 0.8, 1);
      ids.untargeted = await project('Untargeted', null, 2);
      ids.zero = await project('Zero target', 0, 3);
      await project('Odd target', 0.35, 4);
      for (const id of [ids.short, ids.met, ids.untargeted]) {
        await dbSetProjectAllocation(full, periodId, id, 50);
        await dbSetProjectAllocation(half, periodId, id, 50);
      }
      await dbSetProjectAllocation(full, fx.periodIds[0], ids.short, 100); // another period
    });
    render(<ProjectsPage />);
    await screen.findByText('Zero target', { selector: 'div' });

    // 0.5 × 1.0 + 0.5 × 0.5 = 0.75, shown as 0.8
    const fte = (name: string) => within(line(name)).getByText(/ FTE$/);
    expect(line('Short')).toHaveTextContent(`0.8 FTE / 2.0 target${p.period.name}`);
    expect(fte('Short')).toHaveClass('text-amber-700');
    expect(line('Met')).toHaveTextContent('0.8 FTE / 0.8 target');
    expect(fte('Met')).not.toHaveClass('text-amber-700');
    expect(line('Untargeted').textContent).toBe(`Untargeted0.8 FTE${p.period.name}`);
    expect(fte('Untargeted')).not.toHaveClass('text-amber-700');
    expect(fte('Zero target')).toHaveTextContent('0.0 FTE');
    expect(fte('Zero target')).not.toHaveClass('text-amber-700');
    // Rounded half up like every FTE figure (toFixed would print 0.3).
    expect(line('Odd target')).toHaveTextContent('0.0 FTE / 0.4 target');

    await userEvent.click(screen.getByRole('button', { name: 'Delete Short' }));
    expect(await screen.findByRole('dialog', { name: 'Delete Project' })).toHaveTextContent(
      'permanently removes 3 project allocation entries',
    );
    await userEvent.click(screen.getByRole('button', { name: 'Delete' }));
    await waitFor(() =>
      expect(screen.queryByText('Short', { selector: 'div' })).not.toBeInTheDocument(),
    );
    const left = await dbListProjectAllocations(p.plannerId);
    expect(left.some((r) => r.project_id === ids.short)).toBe(false);
    expect(left).toHaveLength(4);
  });

  it('shows no FTE block while the planner has no periods', async () => {
    await openPlanner('No periods', async (fx) => {
      await dbInsertProject(fx.plannerId, 'Lonely', '#6366f1', 1, null, null, 0);
    });
    useAllocationStore.setState({ periods: [] });
    render(<ProjectsPage />);
    await screen.findByText('Lonely', { selector: 'div' });
    expect(line('Lonely')).not.toHaveTextContent('FTE');
    expect(useProjectStore.getState().projects).toHaveLength(1);
  });
});
