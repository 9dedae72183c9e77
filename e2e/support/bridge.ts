// The dev host's bridge, called from the test process: the same POST /bridge
// with the per-run token that the page uses. Tests seed data and check what the
// page stored through it, so every row still goes through the host's SQL service.

export type SqlValue = string | number | null;

export interface ExecuteResult {
  lastInsertId: number;
  rowsAffected: number;
}

export interface BridgeClient {
  call<T>(op: string, args?: Record<string, unknown>): Promise<T>;
  /** Runs one statement on the page's database (opened, and migrated, on first use). */
  execute(sql: string, values?: readonly SqlValue[]): Promise<ExecuteResult>;
  select<Row>(sql: string, values?: readonly SqlValue[]): Promise<Row[]>;
}

export const DATABASE_URL = 'sqlite:brenvale.db';

export type BridgeCall = <T>(op: string, args?: Record<string, unknown>) => Promise<T>;

export function bridgeClient(url: string, token: string): BridgeClient {
  const endpoint = `${url}/bridge`;
  return clientOver(async <T>(op: string, args: Record<string, unknown> = {}): Promise<T> => {
    const response = await fetch(endpoint, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
      body: JSON.stringify({ op, args }),
    });
    if (response.status === 401) throw new Error('bridge refused the token');
    const answer = (await response.json()) as { ok?: unknown; error?: string };
    if (typeof answer.error === 'string') throw new Error(`${op}: ${answer.error}`);
    return (answer.ok ?? null) as T;
  });
}

/** The client over any way of calling the bridge (the desktop window's, say). */
export function clientOver(call: BridgeCall): BridgeClient {
  let key: Promise<string> | null = null;
  const database = () => (key ??= call<string>('sql.load', { url: DATABASE_URL }));
  return {
    call,
    async execute(sql, values = []) {
      return call<ExecuteResult>('sql.execute', { key: await database(), sql, values });
    },
    async select<Row>(sql: string, values: readonly SqlValue[] = []) {
      return call<Row[]>('sql.select', { key: await database(), sql, values });
    },
  };
}
