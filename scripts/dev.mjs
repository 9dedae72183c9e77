// npm run dev: the page from Vite's dev server (it reloads on every save) with
// a dev host behind it. The dev host runs the real services on a data folder
// kept across runs (build/dev-data/, or BRENVALE_DEV_DATA); the dev server
// forwards the page's bridge calls to it, and the page's address carries the
// host's token. Open and save panels answer from the dev host's script
// (POST /test/dialog, see README.md); there is no real panel.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { fileURLToPath } from 'node:url';
import { createServer } from 'vite';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const buildDir = resolve(repo, process.env.BRENVALE_BUILD_DIR ?? 'build');
const binary = process.env.BRENVALE_DEVHOST
  ? resolve(process.env.BRENVALE_DEVHOST)
  : join(buildDir, 'host', 'brenvale-devhost');
const dataDir = resolve(repo, process.env.BRENVALE_DEV_DATA ?? join(buildDir, 'dev-data'));

if (!existsSync(binary)) {
  console.error(`dev: no dev host at ${binary}; "make dev" builds it and starts this`);
  process.exit(1);
}
const configDir = join(dataDir, 'config');
const homeDir = join(dataDir, 'home');
mkdirSync(configDir, { recursive: true });
mkdirSync(homeDir, { recursive: true });

const host = spawn(binary, ['--config-dir', configDir, '--home', homeDir], {
  stdio: ['ignore', 'pipe', 'inherit'],
});
let stopping = false;
const { url, token } = await new Promise((resolveReady, reject) => {
  const lines = createInterface({ input: host.stdout });
  lines.on('line', (line) => {
    const ready = /^BRENVALE_DEVHOST (\S+) (\S+)$/.exec(line);
    if (ready) resolveReady({ url: ready[1], token: ready[2] });
    else console.log(line);
  });
  host.once('exit', (code, signal) =>
    reject(new Error(`dev: the dev host ended before it was ready (${signal ?? code})`)),
  );
});

const server = await createServer({
  configFile: join(repo, 'vite.config.ts'),
  server: {
    proxy: {
      // Only the endpoint itself: /bridge/… are the page's own modules.
      '^/bridge$': {
        target: url,
        changeOrigin: true,
        // The dev server stands for the page: the host takes the call as its own page's.
        configure: (proxy) => proxy.on('proxyReq', (request) => request.setHeader('Origin', url)),
      },
    },
  },
});

const hostEnded = new Promise((resolveEnded) => host.once('exit', resolveEnded));
/** Stops the dev server, then the dev host, and ends once both have. */
async function stop(status) {
  if (stopping) return;
  stopping = true;
  await server.close();
  host.kill('SIGTERM');
  await hostEnded;
  process.exit(status);
}
host.once('exit', (code, signal) => {
  if (stopping) return;
  console.error(`dev: the dev host ended (${signal ?? code})`);
  void stop(1);
});
process.on('SIGINT', () => void stop(0));
process.on('SIGTERM', () => void stop(0));

await server.listen();
server.printUrls();
for (const local of server.resolvedUrls?.local ?? []) {
  console.log(`  ➜  Brenvale: ${local}#token=${token}`);
}
console.log(`  ➜  Dev host: ${url} (its test hooks, e.g. POST /test/dialog, take the same token)`);
console.log(`  ➜  Data:     ${dataDir}`);
