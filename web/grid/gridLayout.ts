// Geometry of the grid: fixed row heights and column widths, so that only
// the rows and columns in view (and the focused cell) need to be drawn.
import type { Team, TeamMember } from '../model/types';

export const FIRST_COLUMN_REM = 12;
export const PERIOD_COLUMN_REM = 7;
export const BUTTON_COLUMN_REM = 5.5;
export const HEADER_HEIGHT = 68;
export const TEAM_ROW_HEIGHT = 32;
export const MEMBER_ROW_HEIGHT = 52;
/** Rows and columns drawn beyond the visible ones on each side. */
export const OVERSCAN_ROWS = 4;
export const OVERSCAN_COLUMNS = 2;

export type GridRowEntry =
  | { kind: 'team'; key: string; team: Team; top: number; height: number }
  | { kind: 'member'; key: string; member: TeamMember; top: number; height: number };

/** One team row, then a row per member, for each team, stacked from 0. */
export function buildRows(teams: readonly Team[]): GridRowEntry[] {
  const rows: GridRowEntry[] = [];
  let top = 0;
  for (const team of teams) {
    rows.push({ kind: 'team', key: `t${team.id}`, team, top, height: TEAM_ROW_HEIGHT });
    top += TEAM_ROW_HEIGHT;
    for (const member of team.members) {
      rows.push({ kind: 'member', key: `m${member.id}`, member, top, height: MEMBER_ROW_HEIGHT });
      top += MEMBER_ROW_HEIGHT;
    }
  }
  return rows;
}

export function rowsHeight(rows: readonly GridRowEntry[]): number {
  const last = rows.at(-1);
  return last ? last.top + last.height : 0;
}

export interface Range {
  /** First index drawn. */
  start: number;
  /** One past the last index drawn. */
  end: number;
}

/**
 * The rows that overlap the body's visible band (`scrollTop` to
 * `scrollTop + bodyHeight`, in body coordinates), widened by the overscan.
 */
export function visibleRows(
  rows: readonly Pick<GridRowEntry, 'top' | 'height'>[],
  scrollTop: number,
  bodyHeight: number,
  overscan = OVERSCAN_ROWS,
): Range {
  if (rows.length === 0) return { start: 0, end: 0 };
  // The first row whose bottom lies below the band's top.
  let low = 0;
  let high = rows.length;
  while (low < high) {
    const mid = (low + high) >> 1;
    if (rows[mid].top + rows[mid].height <= scrollTop) low = mid + 1;
    else high = mid;
  }
  let end = low;
  const bottom = scrollTop + bodyHeight;
  while (end < rows.length && rows[end].top < bottom) end++;
  return { start: Math.max(0, low - overscan), end: Math.min(rows.length, end + overscan) };
}

/** The period columns that overlap the band right of the sticky first column. */
export function visibleColumns(
  count: number,
  columnWidth: number,
  scrollLeft: number,
  bandWidth: number,
  overscan = OVERSCAN_COLUMNS,
): Range {
  if (count === 0 || columnWidth <= 0) return { start: 0, end: 0 };
  const first = Math.floor(scrollLeft / columnWidth);
  const last = Math.ceil((scrollLeft + Math.max(0, bandWidth)) / columnWidth);
  return {
    start: Math.max(0, Math.min(count, first) - overscan),
    end: Math.min(count, Math.max(first + 1, last) + overscan),
  };
}

/** The indexes of a range, plus one more index (the focused one) when it lies outside. */
export function indexesWith(range: Range, extra: number | undefined): number[] {
  const indexes: number[] = [];
  if (extra !== undefined && extra >= 0 && extra < range.start) indexes.push(extra);
  for (let i = range.start; i < range.end; i++) indexes.push(i);
  if (extra !== undefined && extra >= range.end) indexes.push(extra);
  return indexes;
}

/**
 * The scroll position that centres a column in the band right of the sticky
 * first column, kept within what can be scrolled.
 */
export function centredScrollLeft(
  index: number,
  columnWidth: number,
  bandWidth: number,
  maxScrollLeft: number,
): number {
  const centre = index * columnWidth + columnWidth / 2;
  return Math.max(0, Math.min(maxScrollLeft, Math.round(centre - bandWidth / 2)));
}
