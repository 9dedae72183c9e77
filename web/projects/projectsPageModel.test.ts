import { describe, expect, it } from 'vitest';
import { projectAllocationKey } from '../model/keys';
import {
  belowTarget,
  canSaveProject,
  countProjectAllocationEntries,
  formatProjectDate,
  parseTargetFte,
  projectDateRange,
} from './projectsPageModel';
import { projectDeleteDescription } from '../texts/projects';

describe('project dates', () => {
  it.each([
    ['2025-01-06', null, '6 Jan 2025 – …'],
    [null, '2026-06-30', '… – 30 Jun 2026'],
    ['2026-01-05', '2026-06-30', '5 Jan 2026 – 30 Jun 2026'],
    [null, null, null],
  ])('start %j and end %j read %j', (start, end, text) => {
    expect(projectDateRange({ start_date: start, end_date: end })).toBe(text);
  });

  it('writes a day as day, month and year', () => {
    expect(formatProjectDate('2025-01-06')).toBe('6 Jan 2025');
  });
});

describe('delete confirmation', () => {
  it('counts only the keys of that project (5, not 15)', () => {
    const map = new Map([
      [projectAllocationKey(1, 2, 5), 30],
      [projectAllocationKey(3, 25, 5), 10],
      [projectAllocationKey(1, 2, 15), 40],
      [projectAllocationKey(5, 5, 7), 50],
    ]);
    expect(countProjectAllocationEntries(map, 5)).toBe(2);
    expect(countProjectAllocationEntries(map, 15)).toBe(1);
    expect(countProjectAllocationEntries(map, 1)).toBe(0);
  });

  it.each([
    [0, '0 project allocation entries'],
    [1, '1 project allocation entry'],
    [2, '2 project allocation entries'],
  ])('%i entries', (count, words) => {
    expect(projectDeleteDescription('Checkout', count)).toBe(
      `Deleting "Checkout" permanently removes ${words} across all periods. Members' overall Project Work percentages are not changed. This cannot be undone.`,
    );
  });
});

describe('project dialog input', () => {
  it.each([
    ['', null],
    ['   ', null],
    ['2', 2],
    [' 1.5 ', 1.5],
    ['0', 0],
    ['-1', undefined],
    ['abc', undefined],
    ['Infinity', undefined],
  ])('target %j reads %j', (text, value) => {
    expect(parseTargetFte(text)).toBe(value);
  });

  const draft = { name: 'Checkout', target: '', startDate: '', endDate: '' };
  it.each([
    [{}, true],
    [{ name: '  ' }, false],
    [{ target: '-1' }, false],
    [{ target: '2.0' }, true],
    [{ startDate: '2026-03-01', endDate: '2026-02-01' }, false],
    [{ startDate: '2026-03-01', endDate: '2026-03-01' }, true],
    [{ startDate: '2026-03-01' }, true],
    [{ endDate: '2026-03-01' }, true],
  ])('%o may be saved: %s', (change, ok) => {
    expect(canSaveProject({ ...draft, ...change })).toBe(ok);
  });

  it.each([
    [1.5, 2, true],
    [2, 2, false],
    [2.5, 2, false],
    [0, null, false],
    [0, 0, false],
  ])('%d FTE against target %j is short: %s', (fte, target, short) => {
    expect(belowTarget(fte, target)).toBe(short);
  });
});
