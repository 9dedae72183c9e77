// One bridge call to the dev host from Chromium (the page's own fetch, kept-
// alive connections) against the same call from Node (a fresh connection per
// call), in one run. The browser suites and benchmarks pay the first on every
// call, so it should stay close to the second.
import { loadavg } from 'node:os';
import { it } from 'vitest';
import { shareBrowser, startApp } from '../e2e/support';

const CALLS = 400;
const browser = shareBrowser();

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

it('bridge call to the dev host: Chromium against Node', async () => {
  const app = await startApp(browser());
  const fromBrowser = await app.page.evaluate(
    async ({ url, token, calls }) => {
      const times: number[] = [];
      for (let i = 0; i < calls; i++) {
        const start = performance.now();
        const response = await fetch(`${url}/bridge`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json', Authorization: `Bearer ${token}` },
          body: JSON.stringify({ op: 'app.getVersion', args: {} }),
        });
        await response.json();
        times.push(performance.now() - start);
      }
      return times;
    },
    { url: app.host.url, token: app.host.token, calls: CALLS },
  );
  const fromNode: number[] = [];
  for (let i = 0; i < CALLS; i++) {
    const start = performance.now();
    await app.host.bridge.call('app.getVersion');
    fromNode.push(performance.now() - start);
  }
  const browserMs = median(fromBrowser);
  const nodeMs = median(fromNode);
  const slow = fromBrowser.filter((t) => t > 20).length;
  console.log(
    [
      `dev host bridge call, median of ${CALLS} (load average ${loadavg()[0].toFixed(1)})`,
      `from Chromium: ${browserMs.toFixed(2)} ms = ${(browserMs / nodeMs).toFixed(1)} x from Node (${nodeMs.toFixed(2)} ms); ${slow} calls over 20 ms`,
    ].join('\n'),
  );
  app.expectNoProblems();
});
