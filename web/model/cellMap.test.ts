import { describe, expect, it } from 'vitest';
import { CellMap, sameMemberCells, withChanges } from './cellMap';
import { NumberedCells } from '../data/numberedCells';

describe('CellMap', () => {
  it('behaves as a map whose versions never change', () => {
    const first = CellMap.from([
      ['1-10-3', 40],
      ['1-11-3', 20],
      ['2-10-3', 50],
    ]);
    const second = first.with([
      ['1-10-3', 45],
      ['3-10-1', 5],
      ['2-10-3', undefined],
      ['9-9-9', undefined], // deleting a missing key changes nothing
    ]);
    expect(new Map(first)).toEqual(
      new Map([
        ['1-10-3', 40],
        ['1-11-3', 20],
        ['2-10-3', 50],
      ]),
    );
    expect(new Map(second)).toEqual(
      new Map([
        ['1-10-3', 45],
        ['1-11-3', 20],
        ['3-10-1', 5],
      ]),
    );
    expect([first.size, second.size]).toEqual([3, 3]);
    expect([second.get('2-10-3'), second.has('2-10-3'), second.has('3-10-1')]).toEqual([
      undefined,
      false,
      true,
    ]);
    expect([...second.keys()].sort()).toEqual(['1-10-3', '1-11-3', '3-10-1']);
    expect(second.with([['3-10-1', undefined]]).size).toBe(2);
  });

  it("is built from members' buckets as the same map that single entries give", () => {
    // Buckets as a load reads them: values by the two ids after the member's.
    const numbered = (memberId: number, cells: [number, number, number][]) => {
      const bucket = new NumberedCells<number>(`${memberId}-`);
      for (const [period, category, value] of cells) bucket.set(period, category, value);
      return bucket;
    };
    const byMember = CellMap.fromMembers(
      new Map<number, ReadonlyMap<string, number>>([
        [
          1,
          numbered(1, [
            [10, 3, 40],
            [11, 3, 20],
            [11, 3, 25],
            // Ids beyond the ones kept as one number.
            [2 ** 40, 3, 15],
            [10, 2000, 5],
          ]),
        ],
        [2, new Map<string, number>()],
        [12, new Map([['12-10-3', 50]])],
      ]),
    );
    const byEntry = CellMap.from([
      ['1-10-3', 40],
      ['1-11-3', 25],
      ['1-1099511627776-3', 15],
      ['1-10-2000', 5],
      ['12-10-3', 50],
    ]);
    expect(new Map(byMember)).toEqual(new Map(byEntry));
    expect([
      byMember.size,
      byMember.get('1-11-3'),
      byMember.has('1-10-4'),
      byMember.get('1-1099511627776-3'),
      byMember.has('1-10-2000'),
      byMember.has('1-10-976'),
    ]).toEqual([5, 25, false, 15, true, false]);
    // Keys of other shapes find nothing.
    expect([byMember.get('1-10'), byMember.get('1-x-3'), byMember.has('1')]).toEqual([
      undefined,
      undefined,
      false,
    ]);
    // Its versions share untouched members as any other CellMap's do; a changed one is a copy.
    const next = byMember.with([
      ['1-10-3', 45],
      ['2-10-3', 5],
    ]);
    expect(sameMemberCells(byMember, next, [12])).toBe(true);
    expect(sameMemberCells(byMember, next, [1])).toBe(false);
    expect([byMember.get('1-10-3'), next.get('1-10-3'), next.get('1-11-3'), next.size]).toEqual([
      40, 45, 25, 6,
    ]);
  });

  it('starts from a plain map without changing it', () => {
    const plain = new Map([['1-2', 'note']]);
    const next = withChanges(plain, [['1-2', undefined]]);
    expect(plain.get('1-2')).toBe('note');
    expect(next.size).toBe(0);
  });

  it('tells which members a new version left as they were', () => {
    const first = CellMap.from([
      ['1-10-3', 40],
      ['2-10-3', 50],
    ]);
    const second = first.with([['1-10-3', 45]]);
    const cleared = second.with([['2-10-3', undefined]]);
    expect(sameMemberCells(first, second, [2, 7])).toBe(true);
    expect(sameMemberCells(first, second, [1])).toBe(false);
    expect(sameMemberCells(second, cleared, [2])).toBe(false);
    expect(sameMemberCells(second, cleared, [1])).toBe(true);
    // A reload is a new map throughout; a plain map cannot be told apart cheaply.
    expect(sameMemberCells(first, CellMap.from(first), [2])).toBe(false);
    expect(sameMemberCells(new Map(first), second, [2])).toBe(false);
    expect(sameMemberCells(first, new Map(first), [2])).toBe(false);
    expect(sameMemberCells(first, first, [1])).toBe(true);
  });
});
