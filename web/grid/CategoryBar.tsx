import { memo } from 'react';
import type { AllocationCategory } from '../model/types';
import { mergeClassNames } from '../ui';

export interface CategoryBarProps {
  memberId: number;
  periodId: number;
  categories: readonly AllocationCategory[];
  /** The cell's value of each category, in category order. */
  values: readonly number[];
  className?: string;
}

export interface BarSegment {
  /** Index into the categories. */
  index: number;
  /** Percent of the bar's width: the value, cut where the bar ends. */
  share: number;
}

/**
 * The segments of the bar: each category above 0 in order, as wide as its
 * value, the last one cut where the bar ends and none after it. The cut is
 * worked out here rather than clipped by the bar: a clip in every cell makes
 * every frame of the grid cost more.
 */
export function barSegments(values: readonly number[]): BarSegment[] {
  const segments: BarSegment[] = [];
  let before = 0;
  for (let index = 0; index < values.length && before < 100; index++) {
    const value = values[index];
    if (!(value > 0)) continue;
    segments.push({ index, share: Math.min(value, 100 - before) });
    before += value;
  }
  return segments;
}

/** A stacked bar of the cell's categories, each as wide as its share; totals above 100 are cut. */
export const CategoryBar = memo(function CategoryBar({
  memberId,
  periodId,
  categories,
  values,
  className,
}: CategoryBarProps) {
  return (
    <div
      className={mergeClassNames('flex h-3 w-full gap-px', className)}
      data-bar={`${memberId}-${periodId}`}
    >
      {barSegments(values).map(({ index, share }) => {
        const category = categories[index];
        // Each segment gives up the pixel of the gap before the next, so a full bar stays within.
        return category ? (
          <div
            key={category.id}
            className="h-full min-w-[2px] shrink-0 rounded-sm"
            style={{ width: `calc(${share}% - 1px)`, backgroundColor: category.color }}
          />
        ) : null;
      })}
    </div>
  );
});
