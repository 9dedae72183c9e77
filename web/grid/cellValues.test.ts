import { describe, expect, it } from 'vitest';
import { CellMap } from '../model/cellMap';
import { allocationKey } from '../model/keys';
import type { AllocationCategory } from '../model/types';
import { cellViewSelector, teamAveragesSelector } from './cellValues';
import { isOnePercentText, percentOfText } from './percentInputs';

const categories = [{ id: 1 }, { id: 2 }] as AllocationCategory[];
const state = (entries: Array<[string, number]>, notes: Array<[string, string]> = []) => ({
  allocations: new Map(entries),
  cellNotes: new Map(notes),
  categories,
});

describe('cell subscriptions', () => {
  it('keep their result while the cell is unchanged, so other cells’ edits redraw nothing here', () => {
    const select = cellViewSelector(5, 9);
    const first = select(state([[allocationKey(5, 9, 1), 40]]));
    expect(first).toEqual({ values: [40, 0], total: 40, note: '' });
    // Another cell changed: a new map, the same values here.
    const other = select(
      state([
        [allocationKey(5, 9, 1), 40],
        [allocationKey(6, 9, 1), 70],
      ]),
    );
    expect(other).toBe(first);
    // This cell changed, or its note did.
    const changed = select(
      state([
        [allocationKey(5, 9, 1), 40],
        [allocationKey(5, 9, 2), 20],
      ]),
    );
    expect(changed).toEqual({ values: [40, 20], total: 60, note: '' });
    const noted = select(
      state(
        [
          [allocationKey(5, 9, 1), 40],
          [allocationKey(5, 9, 2), 20],
        ],
        [['5-9', 'Why']],
      ),
    );
    expect(noted.note).toBe('Why');
    // Values of categories that are not loaded do not count.
    expect(select(state([[allocationKey(5, 9, 3), 50]])).total).toBe(0);
  });

  it('average a team by FTE per period, null where the average is 0', () => {
    const members = [
      { id: 1, fte: 1 },
      { id: 2, fte: 0.5 },
    ];
    const select = teamAveragesSelector(members, [9, 10]);
    const a = select(
      state([
        [allocationKey(1, 9, 1), 90],
        [allocationKey(2, 9, 2), 60],
      ]),
    );
    expect(a).toEqual([80, null]);
    expect(
      select(
        state([
          [allocationKey(1, 9, 1), 90],
          [allocationKey(2, 9, 2), 60],
        ]),
      ),
    ).toBe(a);
  });

  it('keep the averages of a team whose members the change left alone, and recount their own', () => {
    const members = [{ id: 1, fte: 1 }];
    const select = teamAveragesSelector(members, [9]);
    const first = CellMap.from([
      [allocationKey(1, 9, 1), 50],
      [allocationKey(2, 9, 1), 10],
    ]);
    const a = select({ allocations: first, categories });
    expect(a).toEqual([50]);
    const otherTeam = first.with([[allocationKey(2, 9, 1), 70]]);
    expect(select({ allocations: otherTeam, categories })).toBe(a);
    const ownTeam = otherTeam.with([[allocationKey(1, 9, 2), 30]]);
    expect(select({ allocations: ownTeam, categories })).toEqual([80]);
  });
});

describe('percentage fields', () => {
  it.each([
    ['150', '150', 100],
    ['007', '007', 7],
    ['1a2', '12', 12],
    ['abc', '', 0],
    ['', '', 0],
    ['99999999999999999999', '99999999999999999999', 100],
    ['12.5', '12.5', 12.5],
    ['12,5', '12,5', 12.5],
    ['12.', '12.', 12],
    ['.5', '.5', 0.5],
    ['1.2.5', '1.25', 1.25],
    ['12.5%', '12.5', 12.5],
    ['100.5', '100.5', 100],
  ])('"%s" keeps "%s" and stores %d', (text, kept, value) => {
    expect(percentOfText(text)).toMatchObject({ kept, value });
  });

  // Typing drops what is not a digit; a paste must already be one number.
  it.each([
    ['12', true],
    [' 12.5 ', true],
    ['12,5', true],
    ['12.5%', true],
    ['.5', true],
    ['150', true],
    ['12\t30', false],
    ['3 000', false],
    ['1,234.5', false],
    ['12.5.3', false],
    ['-5', false],
    ['twelve', false],
    ['12\n', true],
  ])('a pasted "%s" is one number: %s', (text, one) => {
    expect(isOnePercentText(text)).toBe(one);
  });
});
