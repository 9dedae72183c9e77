// The counted descriptions of the three delete confirmations.
import { memberIdOfKey } from '../model/keys';
import type { AllocationMap, Department, Team, TeamMember } from '../model/types';
import { plural } from '../rules/plural';

/** Entries of the in-memory category allocations that belong to one of the members. */
export function countAllocationEntries(
  allocations: AllocationMap,
  memberIds: ReadonlySet<number>,
): number {
  let count = 0;
  for (const key of allocations.keys()) {
    if (memberIds.has(memberIdOfKey(key))) count += 1;
  }
  return count;
}

const entries = (count: number) => plural(count, 'allocation entry', 'allocation entries');

function memberIdsOf(teams: readonly Team[]): Set<number> {
  return new Set(teams.flatMap((team) => team.members.map((member) => member.id)));
}

export function departmentDeleteDescription(
  department: Department,
  allocations: AllocationMap,
): string {
  const memberIds = memberIdsOf(department.teams);
  return (
    `Deleting "${department.name}" permanently removes ${plural(department.teams.length, 'team')}, ` +
    `${plural(memberIds.size, 'member')}, and ${entries(countAllocationEntries(allocations, memberIds))} ` +
    'across all periods. This cannot be undone.'
  );
}

export function teamDeleteDescription(team: Team, allocations: AllocationMap): string {
  const memberIds = memberIdsOf([team]);
  return (
    `Deleting "${team.name}" permanently removes ${plural(memberIds.size, 'member')} and ` +
    `${entries(countAllocationEntries(allocations, memberIds))} across all periods. This cannot be undone.`
  );
}

export function memberRemoveDescription(member: TeamMember, allocations: AllocationMap): string {
  const count = countAllocationEntries(allocations, new Set([member.id]));
  return (
    `Removing "${member.name}" permanently deletes their ${entries(count)} and skill assignments. ` +
    'This cannot be undone.'
  );
}
