// Writing the valid roster rows into a planner: missing departments and teams
// are created, members already in their team (same name, any case) are skipped.
import { dbInsertDepartment, dbInsertMember, dbInsertTeam } from '../data/organisation';
import type { Department } from '../data/types';
import { plural } from '../rules/plural';
import { colorPalette } from '../ui/colorPalette';
import type { RosterRow } from './rosterCsv';

export interface RosterImportCounts {
  imported: number;
  duplicates: number;
  newTeams: number;
  newDepartments: number;
}

const teamKey = (departmentId: number, name: string) => `${departmentId}\u0000${name}`;
const memberKey = (teamId: number, name: string) => `${teamId}\u0000${name}`;

/**
 * Inserts the rows one statement at a time, in order. A failure rejects at
 * once; what was written before it stays (the writes are single statements).
 */
export async function importRosterRows(
  plannerId: number,
  rows: readonly RosterRow[],
  departments: readonly Department[],
): Promise<RosterImportCounts> {
  const departmentIds = new Map<string, number>();
  const teamIds = new Map<string, number>();
  const members = new Set<string>();
  for (const department of departments) {
    departmentIds.set(department.name.toLowerCase(), department.id);
    for (const team of department.teams) {
      teamIds.set(teamKey(department.id, team.name.toLowerCase()), team.id);
      for (const member of team.members) members.add(memberKey(team.id, member.name.toLowerCase()));
    }
  }

  const counts: RosterImportCounts = { imported: 0, duplicates: 0, newTeams: 0, newDepartments: 0 };
  for (const row of rows) {
    const departmentName = row.department.toLowerCase();
    let departmentId = departmentIds.get(departmentName);
    if (departmentId === undefined) {
      departmentId = await dbInsertDepartment(plannerId, row.department);
      departmentIds.set(departmentName, departmentId);
      counts.newDepartments++;
    }
    const key = teamKey(departmentId, row.team.toLowerCase());
    let teamId = teamIds.get(key);
    if (teamId === undefined) {
      // The lookup has grown by every team created so far, so new teams step
      // through the palette two colours at a time.
      const color = colorPalette[(teamIds.size + counts.newTeams) % colorPalette.length];
      teamId = await dbInsertTeam(departmentId, row.team, color);
      teamIds.set(key, teamId);
      counts.newTeams++;
    }
    const member = memberKey(teamId, row.name.toLowerCase());
    if (members.has(member)) {
      counts.duplicates++;
      continue;
    }
    await dbInsertMember(teamId, row.name, row.role, row.fte);
    members.add(member);
    counts.imported++;
  }
  return counts;
}

/** The success toast of a roster import: its title and, when rows were skipped, its description. */
export function rosterImportToast(
  counts: RosterImportCounts,
  invalidRows: number,
): { title: string; description?: string } {
  const parts = [`Imported ${plural(counts.imported, 'member')}`];
  if (counts.newTeams > 0) parts.push(`${plural(counts.newTeams, 'new team')}`);
  if (counts.newDepartments > 0) parts.push(`${plural(counts.newDepartments, 'new department')}`);
  const title = parts.join(', ');
  if (counts.duplicates + invalidRows === 0) return { title };
  return {
    title,
    description: `${plural(counts.duplicates, 'duplicate')} and ${plural(invalidRows, 'invalid row')} skipped`,
  };
}
