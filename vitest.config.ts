import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { springsAtRest } from './vite.config';
import { HOST_WAIT_MS } from './web/test-support/waitTimes';

export default defineConfig({
  plugins: [react()],
  // Tests draw the charts as the page does: nivo goes through the bundler, which
  // resolves its animation library to the stand-in.
  resolve: { alias: springsAtRest },
  test: {
    server: { deps: { inline: [/@nivo\//] } },
    projects: [
      {
        extends: true,
        test: {
          name: 'unit',
          include: ['web/**/*.test.{ts,tsx}'],
          environment: 'happy-dom',
          // Bounds sized for a loaded two-core machine, where a case that renders a page
          // against the dev host can take many seconds; they only stop a run that hangs.
          testTimeout: 60_000,
          hookTimeout: 60_000,
          setupFiles: ['web/test-support/setupWaits.ts'],
          expect: { poll: { timeout: HOST_WAIT_MS } },
        },
      },
      {
        extends: true,
        test: {
          name: 'e2e',
          include: ['e2e/**/*.test.ts'],
          environment: 'node',
          testTimeout: 120000,
          hookTimeout: 120000,
          fileParallelism: false,
          // Polls wait on a real host and browser, as Playwright's own waits do.
          expect: { poll: { timeout: 10_000 } },
        },
      },
    ],
  },
});
