import { beforeEach, describe, expect, it } from 'vitest';
import { PlannerLoads } from './plannerLoads';
import { usePlannerStore } from './plannerStore';

beforeEach(() => usePlannerStore.setState({ activePlannerId: 7 }));

describe('PlannerLoads', () => {
  it('drops a load that ends after a newer one stored, and keeps one that ends before', () => {
    const loads = new PlannerLoads();
    const first = loads.start();
    const second = loads.start();
    expect(loads.mayStore(second, 7)).toBe(true);
    expect(loads.mayStore(first, 7)).toBe(false);

    const third = loads.start();
    const fourth = loads.start();
    expect(loads.mayStore(third, 7)).toBe(true);
    expect(loads.mayStore(fourth, 7)).toBe(true);
  });

  it('stores nothing for a planner that is no longer active, and does not count it as stored', () => {
    const loads = new PlannerLoads();
    const forNext = loads.start();
    const forLeft = loads.start();
    usePlannerStore.setState({ activePlannerId: 8 });
    expect(loads.mayStore(forLeft, 7)).toBe(false);
    expect(loads.mayStore(forNext, 8)).toBe(true);
  });

  it('names only the last load started as the newest', () => {
    const loads = new PlannerLoads();
    const first = loads.start();
    expect(loads.isNewest(first)).toBe(true);
    const second = loads.start();
    expect([loads.isNewest(first), loads.isNewest(second)]).toEqual([false, true]);
  });
});
