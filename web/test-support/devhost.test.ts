// The dev host a test file starts: stopping it does not cut off what is still asked of it.
import { expect, it } from 'vitest';
import { DATABASE_URL } from '../data/database';
import { startDevhost } from './devhost';

it('answers a call still out when it is stopped, and is then gone', async () => {
  const host = await startDevhost();
  const key = (await host.transport.call('sql.load', { url: DATABASE_URL })) as string;
  // long enough to still be running when the stop begins
  const slow = host.transport.call('sql.select', {
    key,
    sql: 'WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2000000) SELECT COUNT(*) AS c FROM n',
    values: [],
  });
  await host.stop();
  expect(await slow).toEqual([{ c: 2000001 }]);
  await expect(host.transport.call('path.appConfigDir', {})).rejects.toThrow();
});
