// The members of a planner in the order of its organisation: department by
// department, team by team, as the grid shows their rows.
import type { Department, TeamMember } from '../model/types';

/** Every member of every team of every department, in store order. */
export function membersInRowOrder(departments: readonly Department[]): TeamMember[] {
  const members: TeamMember[] = [];
  for (const department of departments) {
    for (const team of department.teams) members.push(...team.members);
  }
  return members;
}
