// What the header's Export and Import menus report, against the real dev host.
import { readFile, writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { toast } from 'sonner';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { useAllocationStore } from '../data/allocationStore';
import { dbSetAllocation } from '../data/allocations';
import { usePlannerStore } from '../data/plannerStore';
import { useTeamStore } from '../data/teamStore';
import { setupDevhost } from '../test-support/devhost';
import { createPlannerFixture } from '../test-support/plannerFixture';
import {
  exportPlannerFileAction,
  importPlannerFileAction,
  planHtmlInputFromStores,
  sharePlanAction,
} from './fileActions';
import { ERROR_TOAST_DURATION_MS } from '../data/errors';

vi.mock('sonner', () => ({
  toast: { error: vi.fn(), success: vi.fn(), loading: vi.fn(), dismiss: vi.fn() },
}));

const host = setupDevhost();
let consoleError: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  vi.mocked(toast.error).mockClear();
  vi.mocked(toast.success).mockClear();
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined);
  setBridgeTransport(host().transport);
});

async function loadedPlanner(name: string) {
  const p = await createPlannerFixture(name, { members: 2, periods: 2 });
  usePlannerStore.setState({ activePlannerId: p.plannerId });
  await usePlannerStore.getState().loadPlanners();
  await useTeamStore.getState().loadDepartments(p.plannerId);
  await useAllocationStore.getState().loadCategories();
  await useAllocationStore.getState().loadPeriods(p.plannerId);
  const bau = useAllocationStore.getState().categories.find((c) => c.name === 'BAU')!;
  await dbSetAllocation(p.memberIds[0], p.periodIds[0], bau.id, 60);
  await useAllocationStore.getState().loadAllocations(p.plannerId);
  return p;
}

describe('planner file export', () => {
  it('toasts the written file, stays silent when cancelled, reports a failed write', async () => {
    const p = await loadedPlanner('Export me');
    await host().pushDialogAnswers([join(host().homeDir, 'e.brvx'), null]);
    await exportPlannerFileAction(p.plannerId, 'Export me');
    expect(toast.success).toHaveBeenCalledWith('Exported "Export me"');
    await exportPlannerFileAction(p.plannerId, 'Export me');
    expect(toast.success).toHaveBeenCalledTimes(1);

    await host().pushDialogAnswers([join(host().homeDir, 'no', 'e.brvx')]);
    await exportPlannerFileAction(p.plannerId, 'Export me');
    expect(toast.error).toHaveBeenCalledWith('Export failed', {
      description: expect.stringContaining('failed to write bytes to file at path:') as string,
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(consoleError).toHaveBeenCalledWith('Export failed:', expect.any(Error));
  });
});

describe('share plan as HTML', () => {
  it('renders the stores, offers "<name> - plan.html" and toasts the written page', async () => {
    await loadedPlanner('Share Q1');
    const path = join(host().homeDir, 'plan.html');
    await host().pushDialogAnswers([path]);
    await sharePlanAction('Share Q1');
    expect((await host().dialogRequests()).at(-1)).toMatchObject({
      kind: 'save',
      options: {
        defaultPath: 'Share Q1 - plan.html',
        filters: [{ name: 'HTML', extensions: ['html'] }],
      },
    });
    const html = await readFile(path, 'utf8');
    expect(html).toContain('<title>Share Q1 — Capacity Plan</title>');
    expect(html).toContain('<b>60%</b>');
    expect(toast.success).toHaveBeenCalledWith('Plan exported', {
      description: 'Open it in any browser or attach it to an email.',
    });

    await host().pushDialogAnswers([null]);
    await sharePlanAction('Share Q1');
    expect(toast.success).toHaveBeenCalledTimes(1);
    expect(toast.error).not.toHaveBeenCalled();
  });

  it('marks the period that holds today, or none', async () => {
    await loadedPlanner('Today');
    // The fixture's periods run two weeks each from 2026-01-05.
    const inside = planHtmlInputFromStores('Today', new Date(2026, 0, 20));
    expect(inside.currentPeriodId).toBe(useAllocationStore.getState().periods[1].id);
    expect(inside.generatedOn).toBe('20 January 2026');
    expect(planHtmlInputFromStores('Today', new Date(2027, 4, 5)).currentPeriodId).toBeNull();
  });

  it('reports a failed write', async () => {
    await loadedPlanner('Share fails');
    await host().pushDialogAnswers([join(host().homeDir, 'none', 'p.html')]);
    await sharePlanAction('Share fails');
    expect(toast.error).toHaveBeenCalledWith('Plan export failed', {
      description: expect.stringContaining('failed to write bytes') as string,
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(consoleError).toHaveBeenCalledWith('Plan export failed:', expect.any(Error));
  });
});

describe('planner file import', () => {
  it('reloads the stores, activates the new planner and toasts; reports a refused file', async () => {
    const p = await loadedPlanner('Import source');
    const path = join(host().homeDir, 'source.brvx');
    await host().pushDialogAnswers([path, path]);
    await exportPlannerFileAction(p.plannerId, 'Import source');
    await importPlannerFileAction();
    const { activePlannerId, planners } = usePlannerStore.getState();
    expect(activePlannerId).not.toBe(p.plannerId);
    // The name is the exported planner's: the import takes the next free one, and says so.
    expect(planners.find((x) => x.id === activePlannerId)?.name).toBe('Import source (2)');
    expect(useTeamStore.getState().departments[0].teams[0].members.map((m) => m.name)).toEqual([
      'M0',
      'M1',
    ]);
    expect(toast.success).toHaveBeenLastCalledWith('Planner imported', {
      description: 'Named "Import source (2)": a planner named "Import source" already exists.',
    });
    // Each step showed in one progress toast, taken away before the outcome.
    const steps = vi.mocked(toast.loading).mock.calls;
    expect(steps.map(([title, options]) => [title, options?.description])).toEqual([
      ['Importing planner file', 'Step 1 of 4: reading source.brvx'],
      ['Importing planner file', 'Step 2 of 4: checking source.brvx'],
      ['Importing planner file', 'Step 3 of 4: storing 2 members, 2 periods and 1 allocation'],
      ['Importing planner file', 'Step 4 of 4: opening the new planner'],
    ]);
    expect(new Set(steps.map(([, options]) => options?.id)).size).toBe(1);
    expect(toast.dismiss).toHaveBeenCalledWith(steps[0][1]?.id);
    vi.mocked(toast.dismiss).mockClear();

    const bad = join(host().homeDir, 'bad.brvx');
    await writeFile(bad, '{"format":"brenvale","version":1}');
    await host().pushDialogAnswers([bad]);
    await importPlannerFileAction();
    expect(toast.error).toHaveBeenCalledWith('Import failed', {
      description: 'Invalid .brvx file: missing planner data.',
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(consoleError).toHaveBeenCalledWith('Import failed:', expect.any(Error));
    expect(toast.dismiss).toHaveBeenCalledTimes(1);
  });
});
