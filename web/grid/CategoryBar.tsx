import { memo } from 'react';
import type { AllocationCategory } from '../data/types';

export interface CategoryBarProps {
  memberId: number;
  periodId: number;
  categories: readonly AllocationCategory[];
  /** The cell's value of each category, in category order. */
  values: readonly number[];
}

/** A stacked bar of the cell's categories, each as wide as its share; totals above 100 are clipped. */
export const CategoryBar = memo(function CategoryBar({
  memberId,
  periodId,
  categories,
  values,
}: CategoryBarProps) {
  return (
    <div
      className="flex h-3 w-full gap-px overflow-hidden rounded-sm"
      data-bar={`${memberId}-${periodId}`}
    >
      {categories.map((category, i) =>
        values[i] > 0 ? (
          <div
            key={category.id}
            className="h-full shrink-0 rounded-sm"
            style={{ width: `${values[i]}%`, minWidth: 2, backgroundColor: category.color }}
          />
        ) : null,
      )}
    </div>
  );
});
