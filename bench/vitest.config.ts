import { defineConfig } from 'vitest/config';

// Benchmarks run one file at a time in node and print their own ratios.
export default defineConfig({
  test: {
    include: ['bench/**/*.measure.ts'],
    environment: 'node',
    testTimeout: 900_000,
    hookTimeout: 120_000,
    fileParallelism: false,
    reporters: ['default'],
    silent: false,
  },
});
