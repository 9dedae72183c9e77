import { useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { ScrollArea, shownMainArea, useAfterFirstFrames, useShownAgain } from '../ui';
import type { Period, Team } from '../model/types';
import { MemberRow, TeamRow, type RowColumns } from './GridRows';
import { PeriodHeader } from './PeriodHeader';
import {
  BUTTON_COLUMN_REM,
  FIRST_COLUMN_REM,
  HEADER_HEIGHT,
  OVERSCAN_COLUMNS,
  OVERSCAN_ROWS,
  PERIOD_COLUMN_REM,
  buildRows,
  centredScrollLeft,
  indexesWith,
  rowsHeight,
  visibleColumns,
  visibleRows,
} from './gridLayout';
import { refocusCell } from './cellFocus';
import { useGridStore } from './gridStore';
import { leaveTooltip } from './gridTooltip';
import { gridTableTexts as texts } from '../texts/grid';

export interface GridBodyProps {
  teams: readonly Team[];
  periods: readonly Period[];
  columnOrder: readonly number[];
  highlightedId: number | undefined;
  plannerId: number | undefined;
  holidayNames: ReadonlyMap<number, string[]>;
  absences: ReadonlyMap<number, Set<number>>;
  autoFill: ReadonlyMap<number, boolean>;
  onOpenPeriodMenu: (x: number, y: number, periodId: number) => void;
  /** The add and remove buttons at the end of the header row. */
  periodButtons: ReactNode;
}

const SCROLL_DELAY_MS = 50;

function remInPixels(): number {
  const size = Number.parseFloat(getComputedStyle(document.documentElement).fontSize);
  return Number.isFinite(size) && size > 0 ? size : 16;
}

interface ViewportState {
  scrollTop: number;
  scrollLeft: number;
  width: number;
  height: number;
}

interface MeasuredSize {
  width: number;
  height: number;
  /** The window's size at the time: a resize since makes the measure stale. */
  windowWidth: number;
  windowHeight: number;
}

/**
 * The size the table's viewport had when last measured. A grid shown again
 * in a window of the same size starts from it, so its first drawing already
 * holds the cells that fit.
 */
let lastViewportSize: MeasuredSize | null = null;

/**
 * The viewport's size before the grid has been laid out: the last measure, or
 * else the main area's, which holds the viewport and is a little larger, so
 * the first drawing holds every cell in view and a few more. Read before the
 * grid's elements exist, the main area's box is the last frame's layout and
 * costs no new one.
 */
function expectedViewportSize(): { width: number; height: number } {
  const last = lastViewportSize;
  if (last && last.windowWidth === window.innerWidth && last.windowHeight === window.innerHeight) {
    return last;
  }
  const main = shownMainArea()?.getBoundingClientRect();
  if (main && main.width > 0 && main.height > 0) return { width: main.width, height: main.height };
  return { width: window.innerWidth, height: window.innerHeight };
}

/**
 * Where the grid's first drawing stands: at the scroll position that centres
 * the highlighted period (given the viewport's expected width), so the cells
 * drawn first are the ones in view once it is centred, not columns scrolled
 * away again and drawn anew a moment later.
 */
function initialView(scrollLeftFor: (viewportWidth: number) => number): ViewportState {
  const { width, height } = expectedViewportSize();
  return { scrollTop: 0, scrollLeft: scrollLeftFor(width), width, height };
}

/**
 * The scrolling table: the header row stays at the top and the first column
 * at the left; only the rows and columns in view, and the focused cell, are
 * drawn, at the place they would have in the whole table.
 */
export function GridBody({
  teams,
  periods,
  columnOrder,
  highlightedId,
  plannerId,
  holidayNames,
  absences,
  autoFill,
  onOpenPeriodMenu,
  periodButtons,
}: GridBodyProps) {
  const viewportRef = useRef<HTMLDivElement>(null);
  const [rem] = useState(remInPixels);
  const firstColumnWidth = FIRST_COLUMN_REM * rem;
  const columnWidth = PERIOD_COLUMN_REM * rem;
  const width = firstColumnWidth + columnWidth * periods.length + BUTTON_COLUMN_REM * rem;
  const rows = useMemo(() => buildRows(teams), [teams]);
  const height = HEADER_HEIGHT + rowsHeight(rows);
  const highlightedIndex = highlightedId === undefined ? -1 : columnOrder.indexOf(highlightedId);

  const [view, setView] = useState<ViewportState>(() =>
    initialView((viewportWidth) =>
      highlightedIndex < 0
        ? 0
        : centredScrollLeft(
            highlightedIndex,
            columnWidth,
            viewportWidth - firstColumnWidth,
            Math.max(0, width - viewportWidth),
          ),
    ),
  );
  // The viewport takes the position the first drawing was made for before it is painted.
  const firstScrollLeft = useRef(view.scrollLeft);
  useLayoutEffect(() => {
    const viewport = viewportRef.current;
    if (viewport && firstScrollLeft.current > 0) viewport.scrollLeft = firstScrollLeft.current;
  }, []);

  // Measured when the browser reports the viewport's size (after its layout,
  // so reading it costs nothing) and on every scroll; never by asking for a
  // layout while the grid's elements are new, which in a large grid costs a
  // whole extra pass of style and layout.
  useLayoutEffect(() => {
    const viewport = viewportRef.current;
    if (!viewport) return;
    const measure = () => {
      const next = {
        scrollTop: viewport.scrollTop,
        scrollLeft: viewport.scrollLeft,
        width: viewport.clientWidth,
        height: viewport.clientHeight,
      };
      lastViewportSize = {
        width: next.width,
        height: next.height,
        windowWidth: window.innerWidth,
        windowHeight: window.innerHeight,
      };
      setView((old) =>
        old.scrollTop === next.scrollTop &&
        old.scrollLeft === next.scrollLeft &&
        old.width === next.width &&
        old.height === next.height
          ? old
          : next,
      );
    };
    const onScroll = () => {
      leaveTooltip();
      measure();
    };
    viewport.addEventListener('scroll', onScroll, { passive: true });
    // Its first report comes with the first layout of the viewport.
    const resize = new ResizeObserver(measure);
    resize.observe(viewport);
    return () => {
      viewport.removeEventListener('scroll', onScroll);
      resize.disconnect();
    };
  }, []);

  // The highlighted period is centred when the grid is first drawn, the planner changes or it
  // moves, kept under another view or not (a kept grid is laid out); on its first drawing it
  // stands there already, unless the viewport's size differs from the one expected. Shown
  // again, it is centred before its frame (below).
  useEffect(() => {
    if (highlightedIndex < 0) return;
    const timer = setTimeout(() => {
      const viewport = viewportRef.current;
      if (!viewport) return;
      viewport.scrollLeft = centredScrollLeft(
        highlightedIndex,
        columnWidth,
        viewport.clientWidth - firstColumnWidth,
        viewport.scrollWidth - viewport.clientWidth,
      );
    }, SCROLL_DELAY_MS);
    return () => clearTimeout(timer);
  }, [highlightedIndex, plannerId, columnWidth, firstColumnWidth]);

  // Shown again after another view, the table stands where a first drawing would, at the
  // highlighted period, but on the rows it showed; and the focused cell takes the keyboard
  // focus again. Both before the frame, which then shows the cells kept drawn.
  useShownAgain(() => {
    const viewport = viewportRef.current;
    if (!viewport) return;
    viewport.scrollLeft =
      highlightedIndex < 0
        ? view.scrollLeft
        : centredScrollLeft(
            highlightedIndex,
            columnWidth,
            view.width - firstColumnWidth,
            Math.max(0, width - view.width),
          );
    const { scrollTop, scrollLeft } = viewport;
    setView((old) =>
      old.scrollTop === scrollTop && old.scrollLeft === scrollLeft
        ? old
        : { ...old, scrollTop, scrollLeft },
    );
    refocusCell();
  });

  // The first drawing holds only what is in view; the rows and columns around
  // it, drawn for smooth scrolling, follow once it has been painted.
  const withOverscan = useAfterFirstFrames();
  const rowRange = visibleRows(
    rows,
    view.scrollTop,
    view.height - HEADER_HEIGHT,
    withOverscan ? OVERSCAN_ROWS : 0,
  );
  const columnRange = visibleColumns(
    periods.length,
    columnWidth,
    view.scrollLeft,
    view.width - firstColumnWidth,
    withOverscan ? OVERSCAN_COLUMNS : 0,
  );
  const { start: columnStart, end: columnEnd } = columnRange;

  // The focused cell is always drawn, so that it can hold the keyboard focus. Its
  // place matters here only while it lies outside the drawn rows or columns, so a
  // move within them redraws the two cells and not this view.
  const rowIndexOfMember = useMemo(() => {
    const indexes = new Map<number, number>();
    rows.forEach((row, i) => row.kind === 'member' && indexes.set(row.member.id, i));
    return indexes;
  }, [rows]);
  const focusPlace = useGridStore((s) => {
    const cell = s.focusedCell;
    if (!cell) return '';
    const row = rowIndexOfMember.get(cell.memberId) ?? -1;
    const column = columnOrder.indexOf(cell.periodId);
    if (row < 0 || column < 0) return '';
    const outsideColumns = column < columnStart || column >= columnEnd;
    const outsideRows = row < rowRange.start || row >= rowRange.end;
    return outsideRows || outsideColumns ? `${row}:${outsideColumns ? column : -1}` : '';
  });
  const [focusedRow, focusedColumn] =
    focusPlace === '' ? [-1, -1] : focusPlace.split(':').map(Number);
  const cellShown = focusedRow >= 0;
  const periodNames = useMemo(() => periods.map((period) => period.name), [periods]);
  const columns = useMemo<RowColumns>(
    () => ({
      periodIds: columnOrder,
      periodNames,
      indexes: indexesWith({ start: columnStart, end: columnEnd }, undefined),
      firstColumnWidth,
      columnWidth,
      width,
    }),
    [columnOrder, periodNames, columnStart, columnEnd, firstColumnWidth, columnWidth, width],
  );
  const focusedColumns = useMemo<RowColumns>(
    () => ({
      ...columns,
      indexes: indexesWith(
        { start: columnStart, end: columnEnd },
        focusedColumn >= 0 ? focusedColumn : undefined,
      ),
    }),
    [columns, columnStart, columnEnd, focusedColumn],
  );
  const rowIndexes = indexesWith(rowRange, cellShown ? focusedRow : undefined);

  return (
    // The table has a fixed size: its content box is a plain block, not the
    // table that would be laid out around it again for its width.
    <ScrollArea
      className="min-h-0 flex-1"
      viewportClassName="[&>div]:!block"
      viewportRef={viewportRef}
      sideways
    >
      <div
        role="grid"
        aria-label={texts.grid}
        aria-rowcount={rows.length + 1}
        aria-colcount={periods.length + 2}
        className="relative text-sm"
        style={{ width, height }}
      >
        <div
          role="row"
          aria-rowindex={1}
          data-grid-header=""
          className="sticky top-0 z-20 flex border-b bg-background"
          style={{ width, height: HEADER_HEIGHT }}
        >
          <div
            role="columnheader"
            data-grid-corner=""
            className="sticky left-0 z-30 flex shrink-0 items-end bg-background px-3 pb-2 text-xs font-medium text-muted-foreground"
            style={{ width: firstColumnWidth }}
          >
            {texts.memberColumn}
          </div>
          {columns.indexes.map((index) => {
            const period = periods[index];
            return (
              <PeriodHeader
                key={period.id}
                period={period}
                highlighted={period.id === highlightedId}
                holidayNames={holidayNames.get(period.id)}
                onOpenMenu={onOpenPeriodMenu}
                left={firstColumnWidth + index * columnWidth}
                width={columnWidth}
                height={HEADER_HEIGHT}
              />
            );
          })}
          <div
            role="columnheader"
            aria-label={texts.periodButtonsColumn}
            className="absolute top-0 flex h-full items-center px-2"
            style={{ left: firstColumnWidth + periods.length * columnWidth }}
          >
            {periodButtons}
          </div>
        </div>
        <div className="absolute left-0 w-full" style={{ top: HEADER_HEIGHT }}>
          {rowIndexes.map((index) => {
            const row = rows[index];
            if (row.kind === 'team') {
              return (
                <TeamRow
                  key={row.key}
                  team={row.team}
                  top={row.top}
                  height={row.height}
                  rowIndex={index + 2}
                  columns={columns}
                />
              );
            }
            return (
              <MemberRow
                key={row.key}
                member={row.member}
                top={row.top}
                height={row.height}
                rowIndex={index + 2}
                columns={index === focusedRow ? focusedColumns : columns}
                absentPeriods={absences.get(row.member.id)}
                autoFillOn={autoFill.get(row.member.id) ?? false}
              />
            );
          })}
        </div>
      </div>
    </ScrollArea>
  );
}
