import { describe, expect, it } from 'vitest';
import type { Team } from '../model/types';
import {
  MEMBER_ROW_HEIGHT as M,
  TEAM_ROW_HEIGHT as T,
  buildRows,
  centredScrollLeft,
  indexesWith,
  rowsHeight,
  visibleColumns,
  visibleRows,
} from './gridLayout';

const member = (id: number) => ({ id }) as Team['members'][number];
const team = (id: number, members: number[]) => ({ id, members: members.map(member) }) as Team;

describe('grid rows', () => {
  const rows = buildRows([team(1, [10, 11]), team(2, [20])]);

  it('stacks a team row and its member rows, team by team', () => {
    expect(rows.map((r) => [r.key, r.top])).toEqual([
      ['t1', 0],
      ['m10', T],
      ['m11', T + M],
      ['t2', T + 2 * M],
      ['m20', 2 * T + 2 * M],
    ]);
    expect(rowsHeight(rows)).toBe(2 * T + 3 * M);
    expect(rowsHeight([])).toBe(0);
  });

  it.each([
    ['the top band', 0, T + 1, 0, { start: 0, end: 2 }],
    ['a band starting inside the second row', T + 1, 1, 0, { start: 1, end: 2 }],
    ['a band ending exactly at a row’s top excludes it', 0, T, 0, { start: 0, end: 1 }],
    ['below everything', 10_000, 100, 0, { start: 5, end: 5 }],
    ['overscan widens and is clamped', T + M, 1, 2, { start: 0, end: 5 }],
  ])('%s', (_name, scrollTop, height, overscan, expected) => {
    expect(visibleRows(rows, scrollTop, height, overscan)).toEqual(expected);
  });
});

describe('grid columns', () => {
  it.each([
    ['from the start', 10, 100, 0, 250, 0, { start: 0, end: 3 }],
    ['scrolled into the middle of a column', 10, 100, 150, 200, 0, { start: 1, end: 4 }],
    ['overscan is clamped to the columns', 10, 100, 950, 200, 2, { start: 7, end: 10 }],
    ['no columns', 0, 100, 0, 200, 2, { start: 0, end: 0 }],
    ['a band narrower than nothing still draws one', 5, 100, 0, -50, 0, { start: 0, end: 1 }],
  ])('%s', (_name, count, width, scrollLeft, band, overscan, expected) => {
    expect(visibleColumns(count, width, scrollLeft, band, overscan)).toEqual(expected);
  });

  it('adds the focused index when it lies outside the drawn range, in order', () => {
    expect(indexesWith({ start: 3, end: 6 }, undefined)).toEqual([3, 4, 5]);
    expect(indexesWith({ start: 3, end: 6 }, 4)).toEqual([3, 4, 5]);
    expect(indexesWith({ start: 3, end: 6 }, 0)).toEqual([0, 3, 4, 5]);
    expect(indexesWith({ start: 3, end: 6 }, 9)).toEqual([3, 4, 5, 9]);
  });

  it('centres a column in the band beside the sticky first column, within the scroll range', () => {
    expect(centredScrollLeft(10, 100, 400, 5000)).toBe(850);
    expect(centredScrollLeft(0, 100, 400, 5000)).toBe(0);
    expect(centredScrollLeft(49, 100, 400, 4000)).toBe(4000);
  });
});
