import { describe, expect, it } from 'vitest';
import { isFixedCategory, kindBadgeOf, kindHint } from './categoryKinds';
import { proficiencyLabel } from './proficiency';

describe('isFixedCategory', () => {
  it.each([
    { name: 'Leave', fixed: true },
    { name: 'LEAVE', fixed: true },
    { name: 'project work', fixed: true },
    { name: 'Project Work', fixed: true },
    { name: ' Leave', fixed: false },
    { name: 'Leave ', fixed: false },
    { name: 'Project  Work', fixed: false },
    { name: 'BAU', fixed: false },
    { name: '', fixed: false },
  ])('"$name" is fixed: $fixed', ({ name, fixed }) => {
    expect(isFixedCategory(name)).toBe(fixed);
  });
});

describe('kinds', () => {
  it.each([
    { kind: 'delivery', label: 'Delivery' },
    { kind: 'overhead', label: 'Overhead' },
    { kind: 'absence', label: 'Absence' },
    { kind: 'something else', label: 'Delivery' },
    { kind: '', label: 'Delivery' },
  ])('stored kind "$kind" is badged $label', ({ kind, label }) => {
    expect(kindBadgeOf(kind).label).toBe(label);
  });

  it('writes the hint of the chosen kind', () => {
    expect(kindHint('absence')).toBe(
      'Removes capacity entirely (leave) — drives the Effective Capacity view on the dashboard.',
    );
  });
});

describe('proficiencyLabel', () => {
  it.each([
    [0, 'None'],
    [1, 'Beginner'],
    [2, 'Basic'],
    [3, 'Intermediate'],
    [4, 'Advanced'],
    [5, 'Expert'],
  ])('level %i reads %s', (level, label) => {
    expect(proficiencyLabel(level)).toBe(label);
  });
});
