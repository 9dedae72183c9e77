import { describe, expect, it } from 'vitest';
import { timeOffTypeLabel, timeOffTypes } from './timeOffTypes';

describe('time-off types', () => {
  it('lists the four kinds in dialog order', () => {
    expect(timeOffTypes.map((t) => t.label)).toEqual(['Holiday', 'Sick', 'Parental', 'Other']);
  });

  it.each([
    ['parental', 'Parental'],
    ['conference', 'conference'],
    ['', ''],
  ])('labels stored type %j as %j', (type, label) => {
    expect(timeOffTypeLabel(type)).toBe(label);
  });
});
