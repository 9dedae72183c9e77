// The active planner's periods, allocation map and cell notes, the shared
// allocation categories, and the undo list of the last bulk change: one store
// composed of a slice per concern (allocationSlices/).
import { create } from 'zustand';
import { createBulkSlice } from './allocationSlices/bulk';
import { createCategoriesSlice } from './allocationSlices/categories';
import { createCellsSlice } from './allocationSlices/cells';
import { createPeriodsSlice } from './allocationSlices/periods';
import type { AllocationStoreState } from './allocationSlices/state';
import { optimisticChanges } from './allocationSlices/writing';

export type { AllocationStoreState, UndoOutcome } from './allocationSlices/state';

export const useAllocationStore = create<AllocationStoreState>()((set, get) => {
  const applyOptimistically = optimisticChanges(set, get);
  return {
    ...createPeriodsSlice(set, get, applyOptimistically),
    ...createCategoriesSlice(set, get),
    ...createCellsSlice(set, get),
    ...createBulkSlice(set, get, applyOptimistically),
  };
});
