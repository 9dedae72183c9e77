// Allocation percentages and cell notes. A percentage of 0 or less is stored by
// deleting its row, so the table never holds a zero.
import { AtomicWrite, runAtomically, type JsonRow } from './atomicWrite';
import { getDatabase, type Database } from './database';
import { allocationKey } from './keys';
import { NumberedCells } from './numberedCells';
import type { AllocationChange, AllocationRow, CellNoteRow } from './types';

export async function dbListAllocations(plannerId: number): Promise<AllocationRow[]> {
  const db = await getDatabase();
  return db.select<AllocationRow>(
    'SELECT a.*, ac.name as category_name, ac.color as category_color FROM allocations a ' +
      'JOIN allocation_categories ac ON a.category_id = ac.id ' +
      'JOIN periods p ON a.period_id = p.id WHERE p.planner_id = $1',
    [plannerId],
  );
}

/** The planner's allocation rows, joined as `dbListAllocations` joins them. */
const PLANNER_ALLOCATIONS =
  'FROM allocations a JOIN allocation_categories ac ON a.category_id = ac.id ' +
  'JOIN periods p ON a.period_id = p.id WHERE p.planner_id = $1';

interface PackedAllocationRow {
  member_id: number;
  /**
   * Of every whole percentage of the member, in one order: the period ids, the
   * category ids and the percentages, each list joined by ",".
   */
  periods: string | null;
  categories: string | null;
  percentages: string | null;
  period_id: number | null;
  category_id: number | null;
  percentage: number | null;
}

/** Each member's allocations, `allocationKey` to percentage, by member id. */
export type AllocationsByMember = Map<number, NumberedCells<number>>;

const COMMA = 44;
const ZERO = 48;

/** Reads a list of whole numbers like "12,7,100" one number at a time, digit by digit. */
class IntegerList {
  private at = 0;
  constructor(private readonly text: string) {}

  get done(): boolean {
    return this.at >= this.text.length;
  }

  next(): number {
    const { text } = this;
    let value = 0;
    let i = this.at;
    for (let code: number; i < text.length && (code = text.charCodeAt(i)) !== COMMA; i++) {
      value = value * 10 + (code - ZERO);
    }
    this.at = i + 1;
    return value;
  }
}

/**
 * The planner's allocations, the same values as `dbListAllocations` gives,
 * grouped by member. A large planner holds tens of thousands of rows, and one
 * record per row costs far more to encode, carry and decode than the values
 * themselves: whole percentages (nearly all of them) come as three lists of
 * integers per member (periods, categories, percentages, written as integers
 * so they stay exact); any other percentage comes in a row of its own as the
 * number it is. Lists of plain integers are also what SQLite writes fastest,
 * and read here digit by digit they make no text per value.
 */
export async function dbListAllocationValues(plannerId: number): Promise<AllocationsByMember> {
  const db = await getDatabase();
  const rows = await db.select<PackedAllocationRow>(
    'SELECT a.member_id, group_concat(a.period_id) AS periods, ' +
      'group_concat(a.category_id) AS categories, ' +
      'group_concat(CAST(a.percentage AS INTEGER)) AS percentages, ' +
      `NULL AS period_id, NULL AS category_id, NULL AS percentage ${PLANNER_ALLOCATIONS} ` +
      'AND a.percentage = CAST(a.percentage AS INTEGER) GROUP BY a.member_id ' +
      'UNION ALL SELECT a.member_id, NULL, NULL, NULL, a.period_id, a.category_id, a.percentage ' +
      `${PLANNER_ALLOCATIONS} AND a.percentage <> CAST(a.percentage AS INTEGER)`,
    [plannerId],
  );
  const members: AllocationsByMember = new Map();
  for (const row of rows) {
    let cells = members.get(row.member_id);
    if (!cells) members.set(row.member_id, (cells = new NumberedCells(`${row.member_id}-`)));
    if (row.periods === null) {
      cells.set(row.period_id!, row.category_id!, row.percentage!);
      continue;
    }
    const periods = new IntegerList(row.periods);
    const categories = new IntegerList(row.categories!);
    const percentages = new IntegerList(row.percentages!);
    while (!periods.done) cells.set(periods.next(), categories.next(), percentages.next());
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
        'SELECT value->>0, value->>1, value->>2, value->>3 FROM json_each(' +
        write.rows(upserts) +
        ') WHERE true ' +
        'ON CONFLICT(member_id, period_id, category_id) DO UPDATE SET percentage = excluded.percentage',
    );
  }
  if (!write.isEmpty) await runAtomically(write);
}

/** The stored percentage of one cell and category, or null when it has no row. */
export async function dbGetAllocation(
  memberId: number,
  periodId: number,
  categoryId: number,
): Promise<number | null> {
  const db = await getDatabase();
  const rows = await db.select<{ percentage: number }>(
    'SELECT percentage FROM allocations WHERE member_id = $1 AND period_id = $2 AND category_id = $3',
    [memberId, periodId, categoryId],
  );
  return rows.length > 0 ? rows[0].percentage : null;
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
  return db.select<CellNoteRow>(
    'SELECT cn.member_id, cn.period_id, cn.note FROM cell_notes cn ' +
      'JOIN periods p ON cn.period_id = p.id WHERE p.planner_id = $1',
    [plannerId],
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
  const rows = await db.select<{ note: string }>(
    'SELECT note FROM cell_notes WHERE member_id = $1 AND period_id = $2',
    [memberId, periodId],
  );
  return rows.length > 0 ? rows[0].note : null;
}
