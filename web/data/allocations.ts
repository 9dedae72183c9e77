// Allocation percentages and cell notes. A percentage of 0 or less is stored by
// deleting its row, so the table never holds a zero.
import { getDatabase, type Database } from './database';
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

/** One statement per change, in list order, each awaited; the first failure stops the loop. */
export async function dbApplyAllocations(changes: readonly AllocationChange[]): Promise<void> {
  const db = await getDatabase();
  for (const change of changes) await setAllocationOn(db, change);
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

/** Replaces the target period's allocations, for every member, with those of the source. */
export async function dbCopyPeriodAllocations(
  sourcePeriodId: number,
  targetPeriodId: number,
): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM allocations WHERE period_id = $1', [targetPeriodId]);
  await db.execute(
    'INSERT INTO allocations (member_id, period_id, category_id, percentage) ' +
      'SELECT member_id, $1, category_id, percentage FROM allocations WHERE period_id = $2',
    [targetPeriodId, sourcePeriodId],
  );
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
