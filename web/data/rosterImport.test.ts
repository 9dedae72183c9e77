// Writing roster rows into a planner against the real dev host.
import { rowAs } from '../test-support/records';
import { beforeEach, describe, expect, it } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { getDatabase } from './database';
import { dbInsertDepartment, dbInsertMember, dbInsertTeam } from './organisation';
import { dbInsertPlanner } from './planners';
import { usePlannerStore } from './plannerStore';
import { useTeamStore } from './teamStore';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';
import { parseCsv, guessRosterColumns, validateRosterRows, type RosterRow } from './rosterCsv';
import { importRosterRows } from './rosterImport';
import { rosterImportToast } from '../texts/files';

const host = setupDevhost();
beforeEach(() => setBridgeTransport(host().transport));

async function tree(plannerId: number) {
  usePlannerStore.setState({ activePlannerId: plannerId });
  await useTeamStore.getState().loadDepartments(plannerId);
  return useTeamStore.getState().departments;
}

async function teamsOf(plannerId: number) {
  const db = await getDatabase();
  return db.select(
    `SELECT d.name AS department, t.name AS team, t.color,
            (SELECT group_concat(m.name || ':' || m.fte || ':' || m.role, ',') FROM
               (SELECT * FROM team_members WHERE team_id = t.id ORDER BY sort_order) m) AS members
       FROM teams t JOIN departments d ON t.department_id = d.id
      WHERE d.planner_id = $1 ORDER BY d.sort_order, t.sort_order`,
    [plannerId],
    rowAs<{ department: string; team: string; color: string; members: string }>(),
  );
}

describe('importRosterRows', () => {
  it('creates missing departments and teams, stepping through the palette, and skips members already there', async () => {
    const plannerId = await dbInsertPlanner('Roster', 'sprint', 14, '2026-01-05');
    const eng = await dbInsertDepartment(plannerId, 'Engineering');
    const core = await dbInsertTeam(eng, 'Core', '#6366f1');
    await dbInsertTeam(eng, 'Web', '#6366f1');
    await dbInsertTeam(await dbInsertDepartment(plannerId, 'Sales'), 'Field', '#6366f1');
    await dbInsertMember(core, 'Ada', '', 1);

    const csv =
      '\uFEFFFull Name,Squad,Dept,Capacity,Job Title\r\n' +
      'ada,core,ENGINEERING,,\r\n' + // already in Core
      'Bo,Data,Engineering,80%,Analyst\r\n' +
      'Cy,Data,engineering,0.5,\r\n' +
      'Cy,DATA,Engineering,,\r\n' + // a repeat within the same team of the file
      'Di,Ops,,,\r\n' +
      'Ed,Ops,imported,250,\r\n' +
      ',Ops,,,\r\n';
    const [header, ...rows] = parseCsv(csv);
    const { valid, skipped } = validateRosterRows(rows, guessRosterColumns(header));
    expect(skipped).toEqual([{ line: 8, reason: 'missing name' }]);

    const counts = await importRosterRows(plannerId, valid, await tree(plannerId));
    expect(counts).toEqual({ imported: 4, duplicates: 2, newTeams: 2, newDepartments: 1 });
    expect(await teamsOf(plannerId)).toEqual([
      { department: 'Engineering', team: 'Core', color: '#6366f1', members: 'Ada:1.0:' },
      { department: 'Engineering', team: 'Web', color: '#6366f1', members: null },
      // With three teams before, new teams take palette positions 3 and 5.
      {
        department: 'Engineering',
        team: 'Data',
        color: '#ef4444',
        members: 'Bo:0.8:Analyst,Cy:0.5:',
      },
      { department: 'Sales', team: 'Field', color: '#6366f1', members: null },
      { department: 'Imported', team: 'Ops', color: '#f59e0b', members: 'Di:1.0:,Ed:2.0:' },
    ]);
    expect(rosterImportToast(counts, skipped.length)).toEqual({
      title: 'Imported 4 members, 2 new teams, 1 new department',
      description: '2 duplicates and 1 invalid row skipped',
    });

    // The same file again creates nothing.
    const again = await importRosterRows(plannerId, valid, await tree(plannerId));
    expect(again).toEqual({ imported: 0, duplicates: 6, newTeams: 0, newDepartments: 0 });
    expect(rosterImportToast(again, 0)).toEqual({
      title: 'Imported 0 members',
      description: '6 duplicates and 0 invalid rows skipped',
    });
  });

  it('stores none of the rows when one of them fails, in one call', async () => {
    const plannerId = await dbInsertPlanner('Roster failure', 'sprint', 14, '2026-01-05');
    const rows: RosterRow[] = [
      { name: 'Ok', role: '', team: 'T', department: 'D', fte: 1 },
      { name: 'Also', role: '', team: 'U', department: 'E', fte: 1 },
      { name: 'Bad', role: '', team: 'T', department: 'D', fte: Number.NaN }, // stored as NULL
    ];
    const transport = controlledTransport(host().transport);
    setBridgeTransport(transport);
    await expect(importRosterRows(plannerId, rows, [])).rejects.toThrow(/NOT NULL/);
    expect(transport.calls.map((c) => c.op)).toEqual(['sql.execute']);
    expect(await teamsOf(plannerId)).toEqual([]);

    await importRosterRows(plannerId, rows.slice(0, 2), []);
    expect((await teamsOf(plannerId)).map((t) => [t.department, t.team, t.members])).toEqual([
      ['D', 'T', 'Ok:1.0:'],
      ['E', 'U', 'Also:1.0:'],
    ]);
  });
});

describe('rosterImportToast', () => {
  it.each([
    [
      { imported: 1, duplicates: 0, newTeams: 0, newDepartments: 0 },
      0,
      { title: 'Imported 1 member' },
    ],
    [
      { imported: 2, duplicates: 1, newTeams: 1, newDepartments: 0 },
      0,
      {
        title: 'Imported 2 members, 1 new team',
        description: '1 duplicate and 0 invalid rows skipped',
      },
    ],
    [
      { imported: 3, duplicates: 0, newTeams: 0, newDepartments: 2 },
      1,
      {
        title: 'Imported 3 members, 2 new departments',
        description: '0 duplicates and 1 invalid row skipped',
      },
    ],
  ])('%j, %i invalid', (counts, invalid, expected) => {
    expect(rosterImportToast(counts, invalid)).toEqual(expected);
  });
});
