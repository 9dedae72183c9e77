import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import tailwindcss from '@tailwindcss/vite';
import { pseudoElementReset } from './web/buildTools/pseudoElementReset';

/** The charts' animation library, replaced by its values at rest (web/dashboard/springsAtRest.ts). */
export const springsAtRest = {
  '@react-spring/web': fileURLToPath(new URL('web/dashboard/springsAtRest.ts', import.meta.url)),
};

export default defineConfig({
  root: 'web',
  base: '/',
  plugins: [react(), tailwindcss(), pseudoElementReset(/\/web\/styles\.css$/)],
  resolve: { alias: springsAtRest },
  build: {
    outDir: '../dist',
    emptyOutDir: true,
    chunkSizeWarningLimit: 2000,
  },
});
