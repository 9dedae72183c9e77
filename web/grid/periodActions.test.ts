// Adding and removing a period from the grid's header when the database refuses:
// the failure is reported under its own title and the grid keeps what is stored.
import { toast } from 'sonner';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { useAllocationStore } from '../data/allocationStore';
import { dbListPeriods } from '../data/periods';
import { usePlannerStore } from '../data/plannerStore';
import { setupDevhost } from '../test-support/devhost';
import { createPlannerFixture, refuseRows } from '../test-support/plannerFixture';
import { addNextPeriod, removePeriodNow } from './periodActions';
import { ERROR_TOAST_DURATION_MS } from '../data/errors';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

const host = setupDevhost();

beforeEach(() => {
  setBridgeTransport(host().transport);
  vi.mocked(toast.error).mockClear();
  vi.mocked(toast.success).mockClear();
});

describe('period actions refused', () => {
  it.each([
    {
      title: 'Failed to add period',
      event: 'INSERT',
      act: () => addNextPeriod(),
    },
    {
      title: 'Failed to remove period',
      event: 'DELETE',
      act: (plannerId: number) => {
        const last = useAllocationStore.getState().periods.at(-1)!;
        return removePeriodNow(plannerId, last);
      },
    },
  ] as const)('$title: reported, the periods as stored', async ({ title, event, act }) => {
    const p = await createPlannerFixture(title, { members: 1, periods: 3 });
    await usePlannerStore.getState().loadPlanners();
    usePlannerStore.getState().setActivePlanner(p.plannerId);
    await useAllocationStore.getState().loadPeriods(p.plannerId);
    const shown = useAllocationStore.getState().periods;
    const lift = await refuseRows('periods', event, '1');
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    try {
      await act(p.plannerId);
    } finally {
      await lift();
      logged.mockRestore();
    }
    expect(toast.error).toHaveBeenCalledWith(title, {
      description: 'The database could not complete the change (refused by test).',
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(toast.success).not.toHaveBeenCalled();
    expect(useAllocationStore.getState().periods).toBe(shown);
    expect((await dbListPeriods(p.plannerId)).map((x) => x.id)).toEqual(p.periodIds);
  });
});
