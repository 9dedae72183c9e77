// Per-cell subscriptions to the allocation store. Every change of the store
// runs every subscribed selector, so a selector must be cheap and must return
// the same object while its cell is unchanged: then one keystroke redraws
// one cell and the totals of its team, not the grid.
import { useMemo } from 'react';
import { useAllocationStore, type AllocationStoreState } from '../data/allocationStore';
import { sameMemberCells } from '../model/cellMap';
import { allocationKey, cellKey } from '../model/keys';
import type { AllocationCategory, AllocationMap, TeamMember } from '../model/types';
import { teamAverageLoad } from '../rules/capacity';

let keyCategories: readonly AllocationCategory[] | null = null;
let keyTable = new Map<number, Map<number, string[]>>();

/** The `allocationKey`s of one cell, one per category in category order; built once per cell. */
export function cellCategoryKeys(
  categories: readonly AllocationCategory[],
  memberId: number,
  periodId: number,
): string[] {
  if (categories !== keyCategories) {
    keyCategories = categories;
    keyTable = new Map();
  }
  let byPeriod = keyTable.get(memberId);
  if (!byPeriod) keyTable.set(memberId, (byPeriod = new Map<number, string[]>()));
  let keys = byPeriod.get(periodId);
  if (!keys) {
    keys = categories.map((c) => allocationKey(memberId, periodId, c.id));
    byPeriod.set(periodId, keys);
  }
  return keys;
}

/** A cell's total over the loaded categories, as `getMemberPeriodTotal` counts it. */
export function totalOf(allocations: AllocationMap, keys: readonly string[]): number {
  let total = 0;
  for (const key of keys) total += allocations.get(key) ?? 0;
  return total;
}

export interface CellView {
  /** One value per category, in category order. */
  values: readonly number[];
  total: number;
  note: string;
}

function sameValues(
  allocations: AllocationMap,
  keys: readonly string[],
  values: readonly number[],
) {
  if (keys.length !== values.length) return false;
  for (let i = 0; i < keys.length; i++) {
    if ((allocations.get(keys[i]) ?? 0) !== values[i]) return false;
  }
  return true;
}

/** A selector of one cell's values and note that keeps its result while they stay the same. */
export function cellViewSelector(memberId: number, periodId: number) {
  const noteKey = cellKey(memberId, periodId);
  let last: CellView | null = null;
  let lastAllocations: AllocationMap | null = null;
  let lastCategories: readonly AllocationCategory[] | null = null;
  return (state: Pick<AllocationStoreState, 'allocations' | 'cellNotes' | 'categories'>) => {
    const { allocations, categories } = state;
    const note = state.cellNotes.get(noteKey) ?? '';
    if (last && note === last.note && categories === lastCategories && lastAllocations) {
      if (sameMemberCells(lastAllocations, allocations, [memberId])) {
        lastAllocations = allocations;
        return last;
      }
      const keys = cellCategoryKeys(categories, memberId, periodId);
      if (sameValues(allocations, keys, last.values)) {
        lastAllocations = allocations;
        return last;
      }
    }
    const keys = cellCategoryKeys(categories, memberId, periodId);
    const values = keys.map((key) => allocations.get(key) ?? 0);
    let total = 0;
    for (const value of values) total += value;
    last = { values, total, note };
    lastAllocations = allocations;
    lastCategories = categories;
    return last;
  };
}

export function useCellView(memberId: number, periodId: number): CellView {
  const selector = useMemo(() => cellViewSelector(memberId, periodId), [memberId, periodId]);
  return useAllocationStore(selector);
}

type MemberWeights = readonly Pick<TeamMember, 'id' | 'fte'>[];

/**
 * A team's average load per period, rounded to a whole number (null when the
 * average is 0), as one list that keeps its identity while nothing changed.
 */
export function teamAveragesSelector(members: MemberWeights, periodIds: readonly number[]) {
  const memberIds = members.map((m) => m.id);
  let last: Array<number | null> | null = null;
  let lastAllocations: AllocationMap | null = null;
  let lastCategories: readonly AllocationCategory[] | null = null;
  return (state: Pick<AllocationStoreState, 'allocations' | 'categories'>) => {
    const { allocations, categories } = state;
    if (last && lastAllocations && categories === lastCategories) {
      // A keystroke changes one member's cells: the other teams keep their averages.
      if (sameMemberCells(lastAllocations, allocations, memberIds)) {
        lastAllocations = allocations;
        return last;
      }
    }
    const memberTotal = (memberId: number, periodId: number) =>
      totalOf(allocations, cellCategoryKeys(categories, memberId, periodId));
    const next = periodIds.map((periodId) => {
      const average = teamAverageLoad(members, periodId, memberTotal);
      return average === 0 ? null : Math.round(average);
    });
    lastAllocations = allocations;
    lastCategories = categories;
    if (last && last.length === next.length && last.every((v, i) => v === next[i])) return last;
    last = next;
    return last;
  };
}

export function useTeamAverages(
  members: MemberWeights,
  periodIds: readonly number[],
): Array<number | null> {
  const selector = useMemo(() => teamAveragesSelector(members, periodIds), [members, periodIds]);
  return useAllocationStore(selector);
}
