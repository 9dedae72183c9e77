import { describe, expect, test } from 'vitest';
import { allocationCellName, periodHeaderName, teamAverageName, teamRowName } from './grid';

const categories = [{ name: 'BAU' }, { name: 'R&D' }, { name: 'Leave' }];
const base = {
  memberName: 'Ada',
  periodName: 'Sprint 3',
  categories,
  capacity: 100,
  hasAbsence: false,
  hasNote: false,
};

describe('allocationCellName', () => {
  test.each([
    [
      'the total and each category above 0',
      [40, 20, 0],
      60,
      {},
      'Ada, Sprint 3: 60%, BAU 40, R&D 20',
    ],
    ['an empty cell', [0, 0, 0], 0, {}, 'Ada, Sprint 3: no allocation'],
    [
      'fractions as the cell writes them',
      [12.345, 0, 0],
      12.345,
      {},
      'Ada, Sprint 3: 12.35%, BAU 12.35',
    ],
    [
      'over the capacity of a part-time member',
      [40, 20, 0],
      60,
      { capacity: 50 },
      'Ada, Sprint 3: 60%, BAU 40, R&D 20, over 50% capacity',
    ],
    [
      'the time-off and note marks, also on an empty cell',
      [0, 0, 0],
      0,
      { hasAbsence: true, hasNote: true },
      'Ada, Sprint 3: no allocation, has time off, has note',
    ],
  ])('%s', (_, values, total, extra, expected) => {
    expect(allocationCellName({ ...base, ...extra, values, total })).toBe(expected);
  });

  test('values of categories that are not loaded are left out', () => {
    expect(allocationCellName({ ...base, categories: [], values: [40], total: 40 })).toBe(
      'Ada, Sprint 3: 40%',
    );
  });
});

describe('team and period names', () => {
  test.each([
    [27, 'Platform, Sprint 3: avg 27%'],
    [null, 'Platform, Sprint 3: no allocation'],
  ])('team average %s', (average, expected) => {
    expect(teamAverageName('Platform', 'Sprint 3', average)).toBe(expected);
  });

  test('team row with its member count', () => {
    expect(teamRowName('Platform', 1)).toBe('Team Platform, 1 member');
    expect(teamRowName('Platform', 3)).toBe('Team Platform, 3 members');
  });

  test('period header with holidays and the current mark', () => {
    expect(periodHeaderName('Sprint 3', '03-14', 0, false)).toBe('Sprint 3, from 03-14');
    expect(periodHeaderName('Sprint 3', '03-14', 2, true)).toBe(
      'Sprint 3, from 03-14, 2× holiday, current period',
    );
  });
});
