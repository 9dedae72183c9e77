// Allocation percentages and cell notes. A percentage of 0 or less is stored by
// deleting its row, so the table never holds a zero.
import type { SqlRow } from '../bridge/operations';
import {
  allocationRow,
  allocationValueRow,
  cellNoteRow,
  num,
  numOrNull,
  text,
  textOrNull,
} from './rows';
import { AtomicWrite, runAtomically, type JsonRow } from './atomicWrite';
import { getDatabase, type Database } from './database';
import { PACKED_OR_ROW_ID, unpackAllocations } from './allocationPacking';
import { allocationKey } from '../model/keys';
import { NumberedCells } from './numberedCells';
import type { AllocationChange, AllocationRow, CellNoteRow } from '../model/types';

export async function dbListAllocations(plannerId: number): Promise<AllocationRow[]> {
  const db = await getDatabase();
  return db.select(
    'SELECT a.*, ac.name as category_name, ac.color as category_color FROM allocations a ' +
      'JOIN allocation_categories ac ON a.category_id = ac.id ' +
      'JOIN periods p ON a.period_id = p.id WHERE p.planner_id = $1',
    [plannerId],
    allocationRow,
  );
}

/** Each member's allocations, `allocationKey` to percentage, by member id. */
export type AllocationsByMember = Map<number, NumberedCells<number>>;

/** What the packed read needs to know first: the table's row ids and the ids it filters by. */
interface PackedBounds {
  low: number | null;
  high: number | null;
  first_period: number | null;
  last_period: number | null;
  periods: number;
  first_category: number | null;
  last_category: number | null;
  categories: number;
}

/**
 * The bounds, where `low` and `high` are the row ids the halves are split between: those of
 * the planner's first and last members' rows (a planner's rows are mostly written member by
 * member, and a table may hold other planners' rows on either side), else the table's.
 */
const PACKED_BOUNDS =
  'SELECT COALESCE((SELECT min(a.id) FROM allocations a WHERE a.member_id = m.first_member), ' +
  '(SELECT min(id) FROM allocations)) AS low, ' +
  'COALESCE((SELECT max(a.id) FROM allocations a WHERE a.member_id = m.last_member), ' +
  '(SELECT max(id) FROM allocations)) AS high, ' +
  'p.first_period, p.last_period, p.periods, c.first_category, c.last_category, c.categories ' +
  'FROM (SELECT min(id) AS first_period, max(id) AS last_period, count(*) AS periods ' +
  'FROM periods WHERE planner_id = $1) p, ' +
  '(SELECT min(id) AS first_category, max(id) AS last_category, count(*) AS categories ' +
  'FROM allocation_categories) c, ' +
  '(SELECT min(tm.id) AS first_member, max(tm.id) AS last_member FROM team_members tm ' +
  'JOIN teams t ON t.id = tm.team_id JOIN departments d ON d.id = t.department_id ' +
  'WHERE d.planner_id = $1) m';

/**
 * Of the planner's allocations, the rows that `dbListAllocations` joins in:
 * those of the planner's periods and of existing categories. Where the ids of
 * either are one unbroken run (nearly always: they are numbered as they are
 * made), a test of the range ($3 to $4, $5 to $6), cheaper than a lookup per row.
 */
function inPlanner(bounds: PackedBounds): string {
  const run = (first: number | null, last: number | null, count: number) =>
    first !== null && last !== null && last - first + 1 === count;
  const periods = run(bounds.first_period, bounds.last_period, bounds.periods)
    ? 'a.period_id BETWEEN $3 AND $4'
    : 'a.period_id IN (SELECT id FROM periods WHERE planner_id = $1)';
  const categories = run(bounds.first_category, bounds.last_category, bounds.categories)
    ? 'a.category_id BETWEEN $5 AND $6'
    : 'a.category_id IN (SELECT id FROM allocation_categories)';
  return `${periods} AND ${categories}`;
}

/** One part of the table by row id, scanned in row id order without an index. */
function packedPart(range: string, bounds: PackedBounds): string {
  return (
    `SELECT group_concat(${PACKED_OR_ROW_ID}) AS packed FROM allocations a ` +
    `WHERE ${range} AND ${inPlanner(bounds)}`
  );
}

interface PackedPart {
  packed: string | null;
}

const packedBoundsRow = (row: SqlRow): PackedBounds => ({
  low: numOrNull(row, 'low'),
  high: numOrNull(row, 'high'),
  first_period: numOrNull(row, 'first_period'),
  last_period: numOrNull(row, 'last_period'),
  periods: num(row, 'periods'),
  first_category: numOrNull(row, 'first_category'),
  last_category: numOrNull(row, 'last_category'),
  categories: num(row, 'categories'),
});

const packedPartRow = (row: SqlRow): PackedPart => ({ packed: textOrNull(row, 'packed') });

/**
 * The planner's allocations, the same values as `dbListAllocations` gives,
 * grouped by member. A large planner holds tens of thousands of rows; a
 * record per row costs far more to encode, carry and decode than the values,
 * and SQLite spends most of such a read on the work it does per row. So the
 * rows come packed, one number each, in one text per half of the table: the
 * two halves are read side by side on two of the host's connections, each
 * walking its own range of row ids. The middle is read first so the halves
 * meet exactly, whatever is inserted meanwhile, together with the ids the
 * halves filter by.
 */
export async function dbListAllocationValues(plannerId: number): Promise<AllocationsByMember> {
  const db = await getDatabase();
  const members: AllocationsByMember = new Map();
  const [bounds] = await db.select(PACKED_BOUNDS, [plannerId], packedBoundsRow);
  if (bounds.low === null || bounds.high === null || bounds.periods === 0) return members;
  const middle = Math.floor((bounds.low + bounds.high + 1) / 2);
  const values = [
    plannerId,
    middle,
    bounds.first_period,
    bounds.last_period,
    bounds.first_category,
    bounds.last_category,
  ];
  const first = db.select(packedPart('a.id < $2', bounds), values, packedPartRow);
  const second = db.select(packedPart('a.id >= $2', bounds), values, packedPartRow);
  // Its failure is met where it is awaited below, after the first half's.
  second.catch(() => undefined);
  const cellsOf = (memberId: number) => {
    let cells = members.get(memberId);
    if (!cells) members.set(memberId, (cells = new NumberedCells(`${memberId}-`)));
    return cells;
  };
  const rowIds: number[] = [];
  const unpack = ([part]: PackedPart[]) => {
    if (part?.packed) unpackAllocations(part.packed, cellsOf, rowIds);
  };
  // The first half is taken in while the second may still be on its way.
  unpack(await first);
  unpack(await second);
  if (rowIds.length > 0) {
    const rows = await db.select(
      'SELECT member_id, period_id, category_id, percentage FROM allocations ' +
        'WHERE id IN (SELECT value FROM json_each($1))',
      [JSON.stringify(rowIds)],
      allocationValueRow,
    );
    for (const row of rows)
      cellsOf(row.member_id).set(row.period_id, row.category_id, row.percentage);
  }
  return members;
}

async function setAllocationOn(db: Database, change: AllocationChange): Promise<void> {
  const { memberId, periodId, categoryId, percentage } = change;
  if (percentage <= 0) {
    await db.execute(
      'DELETE FROM allocations WHERE member_id = $1 AND period_id = $2 AND category_id = $3',
      [memberId, periodId, categoryId],
    );
  } else {
    await db.execute(
      'INSERT INTO allocations (member_id, period_id, category_id, percentage) VALUES ($1, $2, $3, $4) ' +
        'ON CONFLICT(member_id, period_id, category_id) DO UPDATE SET percentage = $4',
      [memberId, periodId, categoryId, percentage],
    );
  }
}

export async function dbSetAllocation(
  memberId: number,
  periodId: number,
  categoryId: number,
  percentage: number,
): Promise<void> {
  const db = await getDatabase();
  await setAllocationOn(db, { memberId, periodId, categoryId, percentage });
}

/**
 * Stores the changes as one transaction in one call: all of them or, when any
 * fails (a percentage above 100, a category or period gone), none. Where a key
 * occurs more than once the last change counts, as if run in list order.
 */
export async function dbApplyAllocations(changes: readonly AllocationChange[]): Promise<void> {
  const write = allocationChangesWrite(changes, false);
  if (!write.isEmpty) await runAtomically(write);
}

/**
 * Stores the changes whose member, period and category all still exist, in
 * one transaction, and resolves with the number of those that no longer
 * apply (each key counted once): an undo after a period, member or category
 * went restores what it still can.
 */
export async function dbRestoreAllocations(changes: readonly AllocationChange[]): Promise<number> {
  const write = allocationChangesWrite(changes, true);
  if (write.isEmpty) return 0;
  return (await runAtomically(write)).lastInsertId;
}

function allocationChangesWrite(
  changes: readonly AllocationChange[],
  skipGone: boolean,
): AtomicWrite {
  const last = new Map<string, AllocationChange>();
  for (const change of changes) {
    last.set(allocationKey(change.memberId, change.periodId, change.categoryId), change);
  }
  const deletes: JsonRow[] = [];
  const upserts: JsonRow[] = [];
  for (const { memberId, periodId, categoryId, percentage } of last.values()) {
    if (percentage <= 0) deletes.push([memberId, periodId, categoryId]);
    else upserts.push([memberId, periodId, categoryId, percentage]);
  }
  const write = new AtomicWrite();
  if (last.size === 0) return write;
  // Rows of a member, period or category that is gone: skipped, and counted.
  const stillThere = (j: string) =>
    `EXISTS (SELECT 1 FROM team_members WHERE id = ${j}.value->>0) ` +
    `AND EXISTS (SELECT 1 FROM periods WHERE id = ${j}.value->>1) ` +
    `AND EXISTS (SELECT 1 FROM allocation_categories WHERE id = ${j}.value->>2)`;
  if (deletes.length > 0) {
    write.add(
      'DELETE FROM allocations WHERE id IN (SELECT a.id FROM json_each(' +
        write.rows(deletes) +
        ') j JOIN allocations a ON a.member_id = j.value->>0 ' +
        'AND a.period_id = j.value->>1 AND a.category_id = j.value->>2)',
    );
  }
  if (upserts.length > 0) {
    write.add(
      'INSERT INTO allocations (member_id, period_id, category_id, percentage) ' +
        'SELECT j.value->>0, j.value->>1, j.value->>2, j.value->>3 FROM json_each(' +
        `${write.rows(upserts)}) j ` +
        `WHERE ${skipGone ? stillThere('j') : 'true'} ` +
        'ON CONFLICT(member_id, period_id, category_id) DO UPDATE SET percentage = excluded.percentage',
    );
  }
  if (skipGone) {
    const all = write.rows([...last.values()].map((c) => [c.memberId, c.periodId, c.categoryId]));
    write.answer(`(SELECT count(*) FROM json_each(${all}) g WHERE NOT (${stillThere('g')}))`);
  }
  return write;
}

/** The stored percentage of one cell and category, or null when it has no row. */
export async function dbGetAllocation(
  memberId: number,
  periodId: number,
  categoryId: number,
): Promise<number | null> {
  const db = await getDatabase();
  const rows = await db.select(
    'SELECT percentage FROM allocations WHERE member_id = $1 AND period_id = $2 AND category_id = $3',
    [memberId, periodId, categoryId],
    (row) => num(row, 'percentage'),
  );
  return rows.length > 0 ? rows[0] : null;
}

/**
 * Replaces the target period's allocations, for every member, with those of
 * the source, in one transaction: after a failure the target is as it was.
 */
export async function dbCopyPeriodAllocations(
  sourcePeriodId: number,
  targetPeriodId: number,
): Promise<void> {
  const write = new AtomicWrite();
  const target = write.value(targetPeriodId);
  const source = write.value(sourcePeriodId);
  write
    .add(`DELETE FROM allocations WHERE period_id = ${target}`)
    .add(
      'INSERT INTO allocations (member_id, period_id, category_id, percentage) ' +
        `SELECT member_id, ${target}, category_id, percentage FROM allocations WHERE period_id = ${source}`,
    );
  await runAtomically(write);
}

export async function dbListCellNotes(plannerId: number): Promise<CellNoteRow[]> {
  const db = await getDatabase();
  return db.select(
    'SELECT cn.member_id, cn.period_id, cn.note FROM cell_notes cn ' +
      'JOIN periods p ON cn.period_id = p.id WHERE p.planner_id = $1',
    [plannerId],
    cellNoteRow,
  );
}

/** Stores the note as passed; a note that is blank after trimming deletes the row. */
export async function dbSetCellNote(
  memberId: number,
  periodId: number,
  note: string,
): Promise<void> {
  const db = await getDatabase();
  if (note.trim() === '') {
    await db.execute('DELETE FROM cell_notes WHERE member_id = $1 AND period_id = $2', [
      memberId,
      periodId,
    ]);
  } else {
    await db.execute(
      'INSERT INTO cell_notes (member_id, period_id, note) VALUES ($1, $2, $3) ' +
        'ON CONFLICT(member_id, period_id) DO UPDATE SET note = $3',
      [memberId, periodId, note],
    );
  }
}

/** The stored note of one cell, or null when it has none. */
export async function dbGetCellNote(memberId: number, periodId: number): Promise<string | null> {
  const db = await getDatabase();
  const rows = await db.select(
    'SELECT note FROM cell_notes WHERE member_id = $1 AND period_id = $2',
    [memberId, periodId],
    (row) => text(row, 'note'),
  );
  return rows.length > 0 ? rows[0] : null;
}
