// The page's keys of `app_settings`: "active_planner_id", "active_view", "sidebar_open".
import { getDatabase } from './database';
import { text } from './rows';

export async function dbGetSetting(key: string): Promise<string | null> {
  const db = await getDatabase();
  const rows = await db.select('SELECT value FROM app_settings WHERE key = $1', [key], (row) =>
    text(row, 'value'),
  );
  return rows.length > 0 ? rows[0] : null;
}

export async function dbUpsertSetting(key: string, value: string): Promise<void> {
  const db = await getDatabase();
  await db.execute(
    'INSERT INTO app_settings (key, value) VALUES ($1, $2) ON CONFLICT(key) DO UPDATE SET value = $2',
    [key, value],
  );
}

/** Stores interface state in the background; a failure is only logged. */
export function persistSetting(key: string, value: string): void {
  dbUpsertSetting(key, value).catch((error: unknown) => {
    console.error(`Failed to persist ${key}:`, error);
  });
}
