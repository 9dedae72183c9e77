// A local HTTPS update endpoint for the dev host's test-only update service
// (--updater-config): a certificate authority and a server certificate for
// 127.0.0.1 made with openssl, an Ed25519 key in minisign's formats made with
// node's crypto, all at test time. Nothing of it is kept in the repository.
import { execFile } from 'node:child_process';
import { createHash, generateKeyPairSync, randomBytes, sign, type KeyObject } from 'node:crypto';
import { rmSync } from 'node:fs';
import { mkdir, mkdtemp, readFile, writeFile } from 'node:fs/promises';
import { createServer, type Server } from 'node:https';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);

/** The manifest address the dev host is given; it answers 204 (no update) until routed. */
export const MANIFEST_PATH = '/latest.json';

const PACKAGE_PATH = '/brenvale.tar.gz';

export interface UpdateRoute {
  status: number;
  body?: string | Buffer;
  contentType?: string;
}

export interface UpdateServer {
  url(path: string): string;
  route(path: string, route: UpdateRoute): void;
  /** Requests per path so far. */
  hits(path: string): number;
  /**
   * Holds the answers to requests of the path until the returned function is called (a check
   * that is still running); requests already answered are not affected.
   */
  hold(path: string): () => void;
  /** The minisign signature of the bytes, in the manifest's form (base64 of the file). */
  sign(bytes: Buffer): string;
  /**
   * Offers a release: the manifest names a package (a gzip tar holding the new "executable"
   * with this text) and its signature by the configured key, or `signature` if given.
   */
  offer(version: string, executable: string, signature?: string): Promise<void>;
  /** The dev host's --updater-config file. */
  configFile: string;
  /** What an install replaces (a stand-in for the application's executable). */
  installPath: string;
  close(): Promise<void>;
}

interface Certificates {
  caFile: string;
  key: Buffer;
  cert: Buffer;
}

let certificates: Promise<Certificates> | null = null;

/** One CA and server certificate per test file, removed when the file's process ends. */
function testCertificates(): Promise<Certificates> {
  certificates ??= (async () => {
    const dir = await mkdtemp(join(tmpdir(), 'brenvale-e2e-tls-'));
    process.once('exit', () => rmSync(dir, { recursive: true, force: true }));
    const at = (name: string) => join(dir, name);
    const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];
    await writeFile(at('ext.cnf'), 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n');
    await run('openssl', [
      'req',
      '-x509',
      ...ec,
      '-keyout',
      at('ca.key'),
      '-out',
      at('ca.pem'),
      '-days',
      '2',
      '-subj',
      '/CN=brenvale-e2e-ca',
      '-addext',
      'basicConstraints=critical,CA:TRUE',
      '-addext',
      'keyUsage=critical,keyCertSign',
    ]);
    await run('openssl', [
      'req',
      ...ec,
      '-keyout',
      at('server.key'),
      '-out',
      at('server.csr'),
      '-subj',
      '/CN=127.0.0.1',
    ]);
    await run('openssl', [
      'x509',
      '-req',
      '-in',
      at('server.csr'),
      '-CA',
      at('ca.pem'),
      '-CAkey',
      at('ca.key'),
      '-CAcreateserial',
      '-days',
      '2',
      '-out',
      at('server.pem'),
      '-extfile',
      at('ext.cnf'),
    ]);
    return {
      caFile: at('ca.pem'),
      key: await readFile(at('server.key')),
      cert: await readFile(at('server.pem')),
    };
  })();
  return certificates;
}

/** An Ed25519 key pair in minisign's public-key and signature formats. */
function minisignKey(): { publicKeySetting: string; sign: (bytes: Buffer) => string } {
  const { publicKey, privateKey } = generateKeyPairSync('ed25519');
  const raw = publicKey.export({ format: 'der', type: 'spki' }).subarray(-32);
  const keyId = randomBytes(8);
  const publicFile =
    `untrusted comment: minisign public key ${keyId.toString('hex').toUpperCase()}\n` +
    `${Buffer.concat([Buffer.from('Ed'), keyId, raw]).toString('base64')}\n`;
  const ed25519 = (data: Buffer, key: KeyObject) => sign(null, data, key);
  return {
    publicKeySetting: Buffer.from(publicFile).toString('base64'),
    sign: (bytes) => {
      // The prehashed algorithm: Ed25519 over BLAKE2b-512 of the file, then the
      // global signature over that signature and the trusted comment.
      const digest = createHash('blake2b512').update(bytes).digest();
      const signature = ed25519(digest, privateKey);
      const trusted = 'timestamp:1';
      const global = ed25519(Buffer.concat([signature, Buffer.from(trusted)]), privateKey);
      const file =
        'untrusted comment: signature from minisign secret key\n' +
        `${Buffer.concat([Buffer.from('ED'), keyId, signature]).toString('base64')}\n` +
        `trusted comment: ${trusted}\n${global.toString('base64')}\n`;
      return Buffer.from(file).toString('base64');
    },
  };
}

/** Starts the endpoint and writes the dev host's configuration for it into `dir`. */
export async function startUpdateServer(dir: string): Promise<UpdateServer> {
  const { caFile, key, cert } = await testCertificates();
  const routes = new Map<string, UpdateRoute>([[MANIFEST_PATH, { status: 204 }]]);
  const hits = new Map<string, number>();
  const held = new Map<string, Promise<void>>();
  const server: Server = createServer({ key, cert }, (req, res) => {
    const path = new URL(req.url ?? '/', 'https://127.0.0.1').pathname;
    hits.set(path, (hits.get(path) ?? 0) + 1);
    void (held.get(path) ?? Promise.resolve()).then(() => {
      const route = routes.get(path) ?? { status: 404 };
      res.writeHead(route.status, {
        'Content-Type': route.contentType ?? 'application/json',
        Connection: 'close',
      });
      res.end(route.body);
    });
  });
  await new Promise<void>((listening) => server.listen(0, '127.0.0.1', listening));
  const { port } = server.address() as AddressInfo;
  const url = (path: string) => `https://127.0.0.1:${port}${path}`;

  const minisign = minisignKey();
  const installDir = join(dir, 'install');
  await mkdir(installDir, { recursive: true });
  const installPath = join(installDir, 'brenvale');
  await writeFile(installPath, 'installed version', { mode: 0o755 });
  const configFile = join(dir, 'updater.json');
  await writeFile(
    configFile,
    JSON.stringify({
      endpoints: [url(MANIFEST_PATH)],
      pubkey: minisign.publicKeySetting,
      caFile,
      installPath,
    }),
  );

  const offer = async (version: string, executable: string, signature?: string) => {
    const staging = await mkdtemp(join(dir, 'package-'));
    await writeFile(join(staging, 'brenvale'), executable, { mode: 0o755 });
    await run('tar', ['-czf', join(staging, 'package.tar.gz'), '-C', staging, 'brenvale']);
    const bytes = await readFile(join(staging, 'package.tar.gz'));
    routes.set(PACKAGE_PATH, { status: 200, body: bytes, contentType: 'application/gzip' });
    const manifest = {
      version,
      notes: `Release ${version}`,
      pub_date: '2026-02-01T10:00:00Z',
      platforms: {
        'linux-x86_64': { url: url(PACKAGE_PATH), signature: signature ?? minisign.sign(bytes) },
      },
    };
    routes.set(MANIFEST_PATH, { status: 200, body: JSON.stringify(manifest) });
  };

  return {
    url,
    offer,
    route: (path, route) => void routes.set(path, route),
    hits: (path) => hits.get(path) ?? 0,
    hold: (path) => {
      let release = () => {};
      held.set(
        path,
        new Promise<void>((released) => {
          release = released;
        }),
      );
      return () => {
        held.delete(path);
        release();
      };
    },
    sign: minisign.sign,
    configFile,
    installPath,
    close: () =>
      new Promise<void>((closed) => {
        server.closeAllConnections();
        server.close(() => closed());
      }),
  };
}
