import { describe, expect, it } from 'vitest';
import { allocationKey } from '../model/keys';
import { department, member, team } from '../test-support/records';
import { countAllocationEntries } from '../rules/allocationEntries';
import {
  departmentDeleteDescription,
  memberRemoveDescription,
  teamDeleteDescription,
} from './organisation';

// Member 1 has two entries, member 2 one; member 12 shares its leading digit
// with member 1 and must not count for it.
const allocations = new Map([
  [allocationKey(1, 10, 100), 50],
  [allocationKey(1, 11, 100), 20],
  [allocationKey(2, 10, 101), 30],
  [allocationKey(12, 10, 100), 40],
]);

describe('countAllocationEntries', () => {
  it('counts the entries of the given members only, by the whole member id', () => {
    expect(countAllocationEntries(allocations, new Set([1]))).toBe(2);
    expect(countAllocationEntries(allocations, new Set([1, 2]))).toBe(3);
    expect(countAllocationEntries(allocations, new Set([3]))).toBe(0);
  });
});

describe('delete descriptions', () => {
  it('counts a department with singular and plural words', () => {
    const sales = department('Sales', []);
    expect(departmentDeleteDescription(sales, allocations)).toBe(
      'Deleting "Sales" permanently removes 0 teams, 0 members, and 0 allocation entries across all periods. This cannot be undone.',
    );
    const engineering = department('Engineering', [team('Platform', [member('M2', { id: 2 })])]);
    expect(departmentDeleteDescription(engineering, allocations)).toBe(
      'Deleting "Engineering" permanently removes 1 team, 1 member, and 1 allocation entry across all periods. This cannot be undone.',
    );
  });

  it('counts a team', () => {
    const platform = team(
      'Platform',
      [1, 2, 3].map((id) => member(`M${id}`, { id })),
    );
    expect(teamDeleteDescription(platform, allocations)).toBe(
      'Deleting "Platform" permanently removes 3 members and 3 allocation entries across all periods. This cannot be undone.',
    );
  });

  it('counts a member', () => {
    expect(memberRemoveDescription(member('Ada', { id: 2 }), allocations)).toBe(
      'Removing "Ada" permanently deletes their 1 allocation entry and skill assignments. This cannot be undone.',
    );
  });
});
