import { describe, expect, it } from 'vitest';
import type { Planner } from '../model/types';
import { needsRegeneration, sprintLengthProblem, validSprintLength } from './PlannerDialog';

const planner = (viewType: Planner['view_type'], sprintLength = 14): Planner => ({
  id: 1,
  name: 'Q1',
  view_type: viewType,
  sprint_length_days: sprintLength,
  start_date: '2026-01-05',
  created_at: '',
  updated_at: '',
  auto_fill_default: 1,
});

describe('needsRegeneration', () => {
  it.each([
    ['nothing changed', planner('sprint'), 'sprint', '2026-01-05', 14, false],
    ['sprint length 14 to 10', planner('sprint'), 'sprint', '2026-01-05', 10, true],
    ['start date', planner('sprint'), 'sprint', '2026-02-02', 14, true],
    [
      'weekly planner with another stored length',
      planner('weekly', 14),
      'weekly',
      '2026-01-05',
      10,
      false,
    ],
    ['weekly to sprint, same length', planner('weekly'), 'sprint', '2026-01-05', 14, true],
    ['sprint to monthly', planner('sprint'), 'monthly', '2026-01-05', 14, true],
  ] as const)('%s', (_, edited, viewType, startDate, length, expected) => {
    expect(needsRegeneration(edited, viewType, startDate, length)).toBe(expected);
  });
});

describe('validSprintLength', () => {
  it.each([
    [1, true],
    [30, true],
    [0, false],
    [31, false],
    [2.5, false],
    [Number.NaN, false],
  ])('%d', (days, expected) => {
    expect(validSprintLength(days)).toBe(expected);
  });
});

describe('sprintLengthProblem', () => {
  it.each([
    ['14', null],
    ['1', null],
    ['30', null],
    ['45', 'A sprint lasts 1 to 30 whole days.'],
    ['2.5', 'A sprint lasts 1 to 30 whole days.'],
    ['0', 'A sprint lasts 1 to 30 whole days.'],
    ['', 'A sprint lasts 1 to 30 whole days.'],
  ])('"%s"', (text, problem) => {
    expect(sprintLengthProblem(text)).toBe(problem);
  });
});
