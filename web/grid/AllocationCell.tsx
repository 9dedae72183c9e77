import { memo, useCallback, useEffect, useRef, useState, type MouseEvent } from 'react';
import { CalendarOff } from 'lucide-react';
import { mergeClassNames } from '../ui';
import { useAllocationStore } from '../data/allocationStore';
import { cellKey } from '../model/keys';
import type { CellRef } from '../model/types';
import { loadLevel, memberCapacityPercent, type LoadLevel } from '../rules/capacity';
import { AllocationPopover } from './AllocationPopover';
import { CategoryBar } from './CategoryBar';
import { useCellView } from './cellValues';
import { focusCell, scrollCellIntoView } from './cellFocus';
import { formatPercent } from '../rules/percent';
import { sameCell, useGridStore, type GridStoreState } from './gridStore';
import { hoverCellNote, leaveTooltip } from './gridTooltip';
import { allocationCellName, allocationCellTexts as texts } from '../texts/grid';

export interface AllocationCellProps {
  memberId: number;
  periodId: number;
  /** The member's and the period's names, which name the cell for assistive technology. */
  memberName: string;
  periodName: string;
  /** The member's FTE; 1 when not given. */
  fte?: number;
  /** Whether the member has time off overlapping the period. */
  hasAbsence?: boolean;
}

const levelStyles: Record<LoadLevel, string> = {
  empty: 'bg-muted/60',
  ok: 'bg-emerald-100/80 dark:bg-emerald-900/30',
  warn: 'bg-amber-100/80 dark:bg-amber-900/30',
  over: 'bg-red-100/80 dark:bg-red-900/35',
};

const CLIPBOARD_SOURCE = 'source';

/**
 * What the grid store says about one cell: the focused-cell record when it is
 * this cell (a new record asks for the keyboard focus again), `source` when it
 * is the clipboard's source, else null.
 */
function cellMarkSelector(memberId: number, periodId: number) {
  const cell: CellRef = { memberId, periodId };
  return (s: GridStoreState): CellRef | typeof CLIPBOARD_SOURCE | null => {
    if (sameCell(s.focusedCell, cell)) return s.focusedCell;
    if (sameCell(s.clipboardSource, cell)) return CLIPBOARD_SOURCE;
    return null;
  };
}

export const AllocationCell = memo(function AllocationCell({
  memberId,
  periodId,
  memberName,
  periodName,
  fte = 1,
  hasAbsence = false,
}: AllocationCellProps) {
  const categories = useAllocationStore((s) => s.categories);
  const { values, total, note } = useCellView(memberId, periodId);
  const [markSelector] = useState(() => cellMarkSelector(memberId, periodId));
  const mark = useGridStore(markSelector);
  const [open, setOpen] = useState(false);
  const close = useCallback(() => setOpen(false), []);
  const buttonRef = useRef<HTMLButtonElement>(null);

  const focused = mark !== null && mark !== CLIPBOARD_SOURCE;
  const isSource = mark === CLIPBOARD_SOURCE;

  useEffect(() => {
    if (mark !== null && mark !== CLIPBOARD_SOURCE && !open && buttonRef.current) {
      focusCell(buttonRef.current);
    }
  }, [mark, open]);

  const capacity = memberCapacityPercent(fte);
  const level = loadLevel(total, capacity);

  const onClick = () => {
    leaveTooltip();
    // Enter or Space on a focused cell that the wheel scrolled away opens its popover
    // beside the cell, where the user sees what they type.
    if (buttonRef.current) scrollCellIntoView(buttonRef.current);
    useGridStore.getState().setFocusedCell({ memberId, periodId });
    setOpen((wasOpen) => !wasOpen);
  };

  const onContextMenu = (event: MouseEvent) => {
    event.preventDefault();
    leaveTooltip();
    const grid = useGridStore.getState();
    grid.setFocusedCell({ memberId, periodId });
    grid.setContextMenu({ x: event.clientX, y: event.clientY, memberId, periodId });
  };

  return (
    <>
      <button
        ref={buttonRef}
        type="button"
        tabIndex={-1}
        data-cell={cellKey(memberId, periodId)}
        data-level={level}
        // The visible total alone says neither whose cell this is nor which period.
        aria-label={allocationCellName({
          memberName,
          periodName,
          values,
          categories,
          total,
          capacity,
          hasAbsence,
          hasNote: note !== '',
        })}
        aria-haspopup="dialog"
        aria-expanded={open}
        // No colour transitions: they would redraw the grid every frame for a while after each move.
        // The total is the button's own text, styled here, rather than an element of its own.
        className={mergeClassNames(
          'relative flex h-full min-h-12 w-full flex-col gap-1 rounded-md border border-transparent p-1.5 text-left outline-none',
          total > 0
            ? 'justify-between text-xs font-medium leading-none'
            : 'items-center justify-center text-sm leading-none text-muted-foreground',
          total > capacity && 'text-red-700 dark:text-red-400',
          levelStyles[level],
          focused
            ? 'z-[1] border-primary ring-4 ring-primary/20'
            : isSource
              ? 'border-dashed border-primary'
              : 'hover:border-border',
        )}
        onClick={onClick}
        onContextMenu={onContextMenu}
        onPointerEnter={note ? (e) => hoverCellNote(e.currentTarget, note) : undefined}
        onPointerLeave={note ? leaveTooltip : undefined}
      >
        {total > 0 && (
          // Room for the time-off mark at the top right.
          <CategoryBar
            memberId={memberId}
            periodId={periodId}
            categories={categories}
            values={values}
            className={hasAbsence ? 'pr-3.5' : undefined}
          />
        )}
        {total > 0 ? `${formatPercent(total)}%` : texts.empty}
        {hasAbsence && (
          <CalendarOff
            role="img"
            aria-label={texts.hasTimeOff}
            className="absolute right-1 top-1 h-3 w-3 text-sky-500"
          />
        )}
        {note && (
          <span
            role="img"
            aria-label={texts.hasNote}
            className="absolute bottom-1 right-1 h-1.5 w-1.5 rounded-full bg-amber-500"
          />
        )}
      </button>
      {open && (
        <AllocationPopover
          anchor={buttonRef}
          memberId={memberId}
          periodId={periodId}
          fte={fte}
          onClose={close}
        />
      )}
    </>
  );
});
