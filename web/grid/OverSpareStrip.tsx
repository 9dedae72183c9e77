import { memo, useLayoutEffect, useMemo, useRef, useState, type FocusEvent } from 'react';
import { AlertTriangle } from 'lucide-react';
import { useAllocationStore, type AllocationStoreState } from '../data/allocationStore';
import { sameMemberCells } from '../model/cellMap';
import type { AllocationCategory, AllocationMap, Period, TeamMember } from '../model/types';
import { mergeClassNames, shownMainArea } from '../ui';
import { cellCategoryKeys, totalOf } from './cellValues';
import { overSpareLists, type LoadDelta, type OverSpare } from './gridModel';
import { useGridStore } from './gridStore';
import { chipsOnFirstLines, type StripItem } from './stripLines';
import { overSpareStripTexts as texts } from '../texts/grid';

export interface OverSpareStripProps {
  period: Period;
  /** The grid's members in row order. */
  members: readonly TeamMember[];
}

/**
 * The lists as a text, so that the strip redraws only when they change. The
 * members' totals are kept between changes: a keystroke recounts its member only.
 */
function listsSelector(members: readonly TeamMember[], periodId: number) {
  let lastAllocations: AllocationMap | null = null;
  let lastCategories: readonly AllocationCategory[] | null = null;
  let totals = new Map<number, number>();
  let text = '';
  return (s: Pick<AllocationStoreState, 'allocations' | 'categories'>): string => {
    const { allocations, categories } = s;
    if (allocations === lastAllocations && categories === lastCategories) return text;
    const previous = categories === lastCategories ? lastAllocations : null;
    const next = new Map<number, number>();
    for (const { id } of members) {
      const kept = totals.get(id);
      next.set(
        id,
        previous && kept !== undefined && sameMemberCells(previous, allocations, [id])
          ? kept
          : totalOf(allocations, cellCategoryKeys(categories, id, periodId)),
      );
    }
    totals = next;
    lastAllocations = allocations;
    lastCategories = categories;
    text = JSON.stringify(overSpareLists(members, (memberId) => totals.get(memberId) ?? 0));
    return text;
  };
}

// A long name is cut, never the amount after it.
const CHIP_BASE =
  'inline-flex h-5 max-w-64 snap-start items-center rounded-full px-2 text-xs font-medium';
const CHIP_CLASSES = {
  over: `${CHIP_BASE} bg-red-100 text-red-700 hover:bg-red-200 dark:bg-red-950 dark:text-red-300 dark:hover:bg-red-900`,
  spare: `${CHIP_BASE} bg-emerald-100 text-emerald-700 hover:bg-emerald-200 dark:bg-emerald-950 dark:text-emerald-300 dark:hover:bg-emerald-900`,
};

const SHOWN_LINES = 3;
/** Three 20 px lines with 6 px between them. */
const SHOWN_HEIGHT_PX = 72;
/** A chip's padding, the gap between items and the strip's padding, in pixels. */
const CHIP_PADDING_PX = 16;
const GAP_PX = 6;
const STRIP_PADDING_PX = 32;
const CHIP_MAX_PX = 256;
/** The labels' own room: after the period name (mr-1), the warning icon and its gap, before "Spare:" (ml-2). */
const PERIOD_MARGIN_PX = 4;
const OVER_ICON_PX = 14 + 4;
const SPARE_MARGIN_PX = 8;
/** Narrower than any character of the chips' 12 px type. */
const NARROWEST_CHARACTER_PX = 2.5;
/** Measured widths are taken a little short, so that no chip the lines hold is left out. */
const MEASURE_SLACK = 0.95;

let measureContext: CanvasRenderingContext2D | null | undefined;

/** Text widths in the strip's 12 px type, or the least width any text could take. */
function textWidths(): (text: string, weight: number) => number {
  if (measureContext === undefined) {
    try {
      measureContext = document.createElement('canvas').getContext('2d');
    } catch {
      measureContext = null;
    }
  }
  const context = measureContext;
  if (!context) return (text) => text.length * NARROWEST_CHARACTER_PX;
  const family = getComputedStyle(document.body).fontFamily;
  // Setting the font parses it: done only when the weight changes.
  let fontWeight: number | null = null;
  return (text, weight) => {
    if (weight !== fontWeight) {
      context.font = `${weight} 12px ${family}`;
      fontWeight = weight;
    }
    return context.measureText(text).width * MEASURE_SLACK;
  };
}

/**
 * How many chips the strip draws while it is closed: those its three lines
 * show, laid out at their measured widths (a little short, so that none is
 * left out). A large planner has hundreds; the rest are drawn when the strip
 * is opened or the focus comes into it, so that neither the grid's first
 * frame nor the frame that shows the kept grid again styles and lays out a
 * thousand chips that no one sees. The main area's width is the last frame's
 * layout, read before the strip's elements exist.
 */
function chipsThatCanShow(
  periodName: string,
  over: readonly LoadDelta[],
  spare: readonly LoadDelta[],
): number {
  const width = textWidths();
  const chip = (entry: LoadDelta, kind: 'over' | 'spare'): StripItem => ({
    width: Math.min(
      width(texts.chip(entry.name, entry.delta, kind), 500) + CHIP_PADDING_PX,
      CHIP_MAX_PX,
    ),
    chip: true,
  });
  // Sized as the lines are filled: a planner of hundreds of members has chips far beyond
  // the three lines, and measuring each would cost the strip's first drawing.
  function* items(): Generator<StripItem> {
    yield { width: width(periodName, 600) + PERIOD_MARGIN_PX, chip: false };
    if (over.length > 0) {
      yield { width: OVER_ICON_PX + width(texts.over, 500), chip: false };
      for (const entry of over) yield chip(entry, 'over');
    }
    if (spare.length > 0) {
      yield {
        width: width(texts.spare, 500) + (over.length > 0 ? SPARE_MARGIN_PX : 0),
        chip: false,
      };
      for (const entry of spare) yield chip(entry, 'spare');
    }
  }
  const main = shownMainArea()?.clientWidth || window.innerWidth;
  return chipsOnFirstLines(items(), main - STRIP_PADDING_PX, SHOWN_LINES, GAP_PX);
}

/** Who is over or under capacity in the current period; hidden when nobody is. */
export const OverSpareStrip = memo(function OverSpareStrip({
  period,
  members,
}: OverSpareStripProps) {
  const selector = useMemo(() => listsSelector(members, period.id), [members, period.id]);
  const text = useAllocationStore(selector);
  const { over, spare } = useMemo(() => JSON.parse(text) as OverSpare, [text]);
  const [focusedIn, setFocusedIn] = useState(false);
  const [expanded, setExpanded] = useState(false);
  const [hidden, setHidden] = useState(0);
  const rowRef = useRef<HTMLDivElement>(null);
  const drawsAll = focusedIn || expanded;
  const limit = useMemo(
    () => (drawsAll ? Infinity : chipsThatCanShow(period.name, over, spare)),
    [drawsAll, period.name, over, spare],
  );
  const total = over.length + spare.length;
  const drawn = Math.min(total, limit);

  // How many chips lie below the three lines shown (or are not drawn yet): read from the
  // layout once it is there, and again when the strip's width changes.
  useLayoutEffect(() => {
    const row = rowRef.current;
    if (!row) return;
    const count = () => {
      let below = total - drawn;
      for (const chip of row.querySelectorAll<HTMLElement>('[data-strip-chip]')) {
        if (chip.offsetTop >= SHOWN_HEIGHT_PX) below += 1;
      }
      setHidden(below);
    };
    count();
    const resize = new ResizeObserver(count);
    resize.observe(row);
    return () => resize.disconnect();
  }, [text, total, drawn]);

  if (over.length === 0 && spare.length === 0) return null;
  // Keyboard users tab through every chip: they are all there once the focus comes in, and
  // a chip below the lines shown opens the strip.
  const focusIn = (event: FocusEvent) => {
    setFocusedIn(true);
    if (event.target instanceof HTMLElement && event.target.offsetTop >= SHOWN_HEIGHT_PX) {
      setExpanded(true);
    }
  };
  const overShown = over.slice(0, limit);
  const spareShown = spare.slice(0, Math.max(0, limit - overShown.length));

  const chip = (entry: LoadDelta, kind: 'over' | 'spare') => (
    <StripChip
      key={entry.memberId}
      memberId={entry.memberId}
      name={entry.name}
      delta={entry.delta}
      kind={kind}
      periodId={period.id}
    />
  );

  // Three lines of chips show, and a button says how many more there are and opens the strip
  // to show them all (scrolling within 40% of the window's height when they need more).
  return (
    <div className="flex shrink-0 items-start gap-3 border-b px-4 py-2">
      <div
        id={`strip-${period.id}`}
        className={mergeClassNames(
          'min-w-0 flex-1',
          expanded ? 'max-h-[40vh] overflow-y-auto' : 'overflow-hidden',
        )}
        style={expanded ? undefined : { maxHeight: SHOWN_HEIGHT_PX }}
      >
        <div
          ref={rowRef}
          className="relative flex flex-wrap items-center gap-1.5 text-xs"
          aria-label={texts.group}
          role="group"
          onFocus={focusIn}
        >
          <span className="mr-1 h-5 font-semibold leading-5">{period.name}</span>
          {over.length > 0 && (
            <>
              <span className="flex h-5 items-center gap-1 font-medium text-red-600 dark:text-red-400">
                <AlertTriangle className="h-3.5 w-3.5" aria-hidden /> {texts.over}
              </span>
              {overShown.map((entry) => chip(entry, 'over'))}
            </>
          )}
          {spare.length > 0 && (
            <>
              <span
                className={mergeClassNames(
                  'h-5 font-medium leading-5 text-emerald-700 dark:text-emerald-400',
                  over.length > 0 && 'ml-2',
                )}
              >
                {texts.spare}
              </span>
              {spareShown.map((entry) => chip(entry, 'spare'))}
            </>
          )}
        </div>
      </div>
      {(hidden > 0 || expanded) && (
        <button
          type="button"
          aria-expanded={expanded}
          aria-controls={`strip-${period.id}`}
          className="h-5 shrink-0 rounded-full border px-2 text-xs font-medium text-muted-foreground hover:bg-accent hover:text-accent-foreground"
          onClick={() => setExpanded((open) => !open)}
        >
          {expanded ? texts.showFewer : texts.more(hidden)}
        </button>
      )}
    </div>
  );
});

/**
 * One member's chip. The lists are read afresh from their text on every change, so a chip
 * compares its values, not its entry: a keystroke redraws the chips whose amounts changed.
 */
const StripChip = memo(function StripChip({
  memberId,
  name,
  delta,
  kind,
  periodId,
}: {
  memberId: number;
  name: string;
  delta: number;
  kind: 'over' | 'spare';
  periodId: number;
}) {
  const label = texts.chip(name, delta, kind);
  return (
    <button
      type="button"
      title={label}
      data-strip-chip=""
      className={CHIP_CLASSES[kind]}
      onClick={() => useGridStore.getState().setFocusedCell({ memberId, periodId })}
    >
      <span className="min-w-0 truncate">{name}</span>
      <span className="shrink-0 whitespace-pre">{` ${texts.amount(delta, kind)}`}</span>
    </button>
  );
});
