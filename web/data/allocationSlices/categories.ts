// The allocation categories, shared by all planners.
import type { AllocationCategory } from '../../model/types';
import {
  dbDeleteCategory,
  dbInsertCategory,
  dbListCategories,
  dbUpdateCategory,
} from '../categories';
import type { CategoriesSlice, GetAllocationState, SetAllocationState } from './state';
import { failures, refuseDuplicateCategory, reportFailure } from './toasts';
import { allocationWrites } from './writing';

function isDuplicateName(
  categories: readonly AllocationCategory[],
  name: string,
  exceptId?: number,
): boolean {
  const wanted = name.toLowerCase();
  return categories.some((c) => c.id !== exceptId && c.name.toLowerCase() === wanted);
}

export function createCategoriesSlice(
  set: SetAllocationState,
  get: GetAllocationState,
): CategoriesSlice {
  return {
    categories: [],

    async loadCategories() {
      set({ categories: await dbListCategories() });
    },

    async createCategory(name, color, kind) {
      if (isDuplicateName(get().categories, name)) {
        refuseDuplicateCategory(name);
        return false;
      }
      try {
        await dbInsertCategory(name, color, kind);
        await get().loadCategories();
        return true;
      } catch (error) {
        reportFailure(failures.createCategory, error);
        return false;
      }
    },

    async updateCategory(categoryId, name, color, kind) {
      if (isDuplicateName(get().categories, name, categoryId)) {
        refuseDuplicateCategory(name);
        return false;
      }
      try {
        await dbUpdateCategory(categoryId, name, color, kind);
        await get().loadCategories();
        return true;
      } catch (error) {
        reportFailure(failures.updateCategory, error);
        return false;
      }
    },

    async deleteCategory(categoryId, plannerId) {
      try {
        // Earlier cell writes of the category land before its rows go.
        await allocationWrites.exclusive(() => dbDeleteCategory(categoryId));
        await get().loadCategories();
        if (plannerId !== null) await get().loadAllocations(plannerId);
      } catch (error) {
        reportFailure(failures.deleteCategory, error);
      }
    },
  };
}
