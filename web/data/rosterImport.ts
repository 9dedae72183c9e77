// Writing the valid roster rows into a planner: missing departments and teams
// are created, members already in their team (same name, any case) are skipped.
import { AtomicWrite, runAtomically, type JsonRow } from './atomicWrite';
import type { Department } from '../model/types';
import { colorPalette } from '../model/colorPalette';
import type { RosterRow } from './rosterCsv';

export interface RosterImportCounts {
  imported: number;
  duplicates: number;
  newTeams: number;
  newDepartments: number;
}

const teamKey = (department: number | string, name: string) => `${department}\u0000${name}`;
const memberKey = (team: number | string, name: string) => `${team}\u0000${name}`;

/** Where a new team or member goes: a row already stored, or one inserted by this import. */
type Parent = { id: number } | { created: number };

/**
 * Stores the rows in one transaction: every new department, team and member,
 * or, when any insert fails, none of them. Each new row goes after the last
 * sibling, as `dbInsertDepartment`, `dbInsertTeam` and `dbInsertMember` place it.
 */
export async function importRosterRows(
  plannerId: number,
  rows: readonly RosterRow[],
  departments: readonly Department[],
): Promise<RosterImportCounts> {
  const departmentIds = new Map<string, Parent>();
  const teamIds = new Map<string, Parent>();
  const members = new Set<string>();
  for (const department of departments) {
    departmentIds.set(department.name.toLowerCase(), { id: department.id });
    for (const team of department.teams) {
      teamIds.set(teamKey(department.id, team.name.toLowerCase()), { id: team.id });
      for (const member of team.members) members.add(memberKey(team.id, member.name.toLowerCase()));
    }
  }
  const parentKey = (parent: Parent) => ('id' in parent ? parent.id : `new ${parent.created}`);

  const newDepartments: JsonRow[] = [];
  const newTeams: JsonRow[] = [];
  const newMembers: JsonRow[] = [];
  // The place of a new row among the new siblings of its parent.
  const placed = new Map<string, number>();
  const place = (kind: string, parent: Parent) => {
    const key = `${kind} ${parentKey(parent)}`;
    const n = placed.get(key) ?? 0;
    placed.set(key, n + 1);
    return n;
  };
  const parentRow = (parent: Parent) =>
    'id' in parent ? [parent.id, null] : [null, parent.created];

  const counts: RosterImportCounts = { imported: 0, duplicates: 0, newTeams: 0, newDepartments: 0 };
  for (const row of rows) {
    const departmentName = row.department.toLowerCase();
    let department = departmentIds.get(departmentName);
    if (department === undefined) {
      department = { created: newDepartments.length };
      newDepartments.push([row.department]);
      departmentIds.set(departmentName, department);
      counts.newDepartments++;
    }
    const key = teamKey(parentKey(department), row.team.toLowerCase());
    let team = teamIds.get(key);
    if (team === undefined) {
      // The lookup has grown by every team created so far, so new teams step
      // through the palette two colours at a time.
      const color = colorPalette[(teamIds.size + counts.newTeams) % colorPalette.length];
      team = { created: newTeams.length };
      newTeams.push([...parentRow(department), row.team, color, place('team', department)]);
      teamIds.set(key, team);
      counts.newTeams++;
    }
    const member = memberKey(parentKey(team), row.name.toLowerCase());
    if (members.has(member)) {
      counts.duplicates++;
      continue;
    }
    newMembers.push([...parentRow(team), row.name, row.role, row.fte, place('member', team)]);
    members.add(member);
    counts.imported++;
  }
  if (newMembers.length + newTeams.length + newDepartments.length > 0) {
    await runAtomically(rosterWrite(plannerId, newDepartments, newTeams, newMembers));
  }
  return counts;
}

/**
 * New departments [name], teams [department id or null, new department or
 * null, name, colour, place] and members [team id or null, new team or null,
 * name, role, FTE, place]; a place counts the new siblings before the row.
 */
function rosterWrite(
  plannerId: number,
  departments: readonly JsonRow[],
  teams: readonly JsonRow[],
  members: readonly JsonRow[],
): AtomicWrite {
  const write = new AtomicWrite();
  const id = write.newIds(['departments', 'teams', 'team_members']);
  const planner = write.value(plannerId);
  const after = (table: string, parent: string, parentId: string) =>
    `coalesce((SELECT max(sort_order) FROM ${table} WHERE ${parent} = ${parentId}), -1) + 1`;
  if (departments.length > 0) {
    write.add(
      'INSERT INTO departments (id, planner_id, name, sort_order) ' +
        `SELECT ${id('departments', 'key')}, ${planner}, value->>0, ` +
        `${after('departments', 'planner_id', planner)} + key ` +
        `FROM json_each(${write.rows(departments)}) ORDER BY key`,
    );
  }
  if (teams.length > 0) {
    const department = `coalesce(value->>0, ${id('departments', 'value->>1')})`;
    write.add(
      'INSERT INTO teams (id, department_id, name, color, sort_order) ' +
        `SELECT ${id('teams', 'key')}, ${department}, value->>2, value->>3, ` +
        `${after('teams', 'department_id', department)} + value->>4 ` +
        `FROM json_each(${write.rows(teams)}) ORDER BY key`,
    );
  }
  if (members.length > 0) {
    const team = `coalesce(value->>0, ${id('teams', 'value->>1')})`;
    write.add(
      'INSERT INTO team_members (id, team_id, name, role, fte, sort_order) ' +
        `SELECT ${id('team_members', 'key')}, ${team}, value->>2, value->>3, value->>4, ` +
        `${after('team_members', 'team_id', team)} + value->>5 ` +
        `FROM json_each(${write.rows(members)}) ORDER BY key`,
    );
  }
  return write;
}
