// Allocation categories, shared by all planners.
import { categoryRow, num } from './rows';
import { getDatabase } from './database';
import { nextSortOrder } from './sortOrder';
import type { AllocationCategory, CategoryKind } from '../model/types';

export async function dbListCategories(): Promise<AllocationCategory[]> {
  const db = await getDatabase();
  return db.select('SELECT * FROM allocation_categories ORDER BY sort_order', [], categoryRow);
}

export async function dbInsertCategory(
  name: string,
  color: string,
  kind: CategoryKind,
): Promise<number> {
  const db = await getDatabase();
  const sortOrder = await nextSortOrder(
    db,
    'SELECT MAX(sort_order) as max_order FROM allocation_categories',
  );
  const result = await db.execute(
    'INSERT INTO allocation_categories (name, color, is_default, sort_order, kind) VALUES ($1, $2, 0, $3, $4)',
    [name, color, sortOrder, kind],
  );
  return result.lastInsertId;
}

export async function dbUpdateCategory(
  categoryId: number,
  name: string,
  color: string,
  kind: CategoryKind,
): Promise<void> {
  const db = await getDatabase();
  await db.execute(
    'UPDATE allocation_categories SET name = $2, color = $3, kind = $4 WHERE id = $1',
    [categoryId, name, color, kind],
  );
}

export async function dbDeleteCategory(categoryId: number): Promise<void> {
  const db = await getDatabase();
  await db.execute('DELETE FROM allocation_categories WHERE id = $1', [categoryId]);
}

/** Over every planner. */
export async function dbCountCategoryAllocations(categoryId: number): Promise<number> {
  const db = await getDatabase();
  const rows = await db.select(
    'SELECT COUNT(*) as n FROM allocations WHERE category_id = $1',
    [categoryId],
    (row) => num(row, 'n'),
  );
  return rows.length > 0 ? rows[0] : 0;
}
