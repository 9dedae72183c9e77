import { describe, expect, it } from 'vitest';
import { createLatestWrites } from './latestWrites';

/** A write that ends when the test says so, recording what was written. */
function controlledWrites() {
  const written: string[] = [];
  const pending = new Map<string, { resolve: () => void; reject: (e: Error) => void }>();
  return {
    written,
    write(value: string) {
      return () =>
        new Promise<void>((resolve, reject) => {
          written.push(value);
          pending.set(value, { resolve, reject });
        });
    },
    finish(value: string, error?: Error) {
      const p = pending.get(value);
      if (!p) throw new Error(`${value} is not being written`);
      pending.delete(value);
      if (error) p.reject(error);
      else p.resolve();
    },
  };
}

const settle = () => new Promise((r) => setTimeout(r, 0));

describe('createLatestWrites', () => {
  it('writes the first value and then only the last one asked meanwhile', async () => {
    const writes = createLatestWrites<string>();
    const io = controlledWrites();
    const results = [writes.run('m-s', io.write('1'))];
    await settle();
    results.push(...['2', '3', '4'].map((v) => writes.run('m-s', io.write(v))));
    await settle();
    expect(io.written).toEqual(['1']);
    io.finish('1');
    await settle();
    expect(io.written).toEqual(['1', '4']);
    io.finish('4');
    expect(await Promise.all(results)).toEqual([true, false, false, true]);
  });

  it('goes on after a failed write, and the failure reaches only its caller', async () => {
    const writes = createLatestWrites<string>();
    const io = controlledWrites();
    const failed = writes.run('k', io.write('a'));
    await settle();
    const next = writes.run('k', io.write('b'));
    await settle();
    io.finish('a', new Error('UNIQUE constraint failed'));
    await expect(failed).rejects.toThrow('UNIQUE');
    await settle();
    io.finish('b');
    await expect(next).resolves.toBe(true);
    expect(io.written).toEqual(['a', 'b']);
  });

  it('writes only the last of values asked in one go', async () => {
    const writes = createLatestWrites<string>();
    const io = controlledWrites();
    const results = ['1', '2'].map((v) => writes.run('k', io.write(v)));
    await settle();
    io.finish('2');
    expect(await Promise.all(results)).toEqual([false, true]);
    expect(io.written).toEqual(['2']);
  });

  it('keeps keys apart: a write of one key does not wait for another', async () => {
    const writes = createLatestWrites<string>();
    const io = controlledWrites();
    void writes.run('x', io.write('x1'));
    const y = writes.run('y', io.write('y1'));
    await settle();
    expect(io.written).toEqual(['x1', 'y1']);
    io.finish('y1');
    await expect(y).resolves.toBe(true);
  });

  it('writes at once again once a key has gone quiet', async () => {
    const writes = createLatestWrites<string>();
    const io = controlledWrites();
    const first = writes.run('k', io.write('1'));
    await settle();
    io.finish('1');
    await first;
    await settle();
    const second = writes.run('k', io.write('2'));
    await settle();
    io.finish('2');
    await expect(second).resolves.toBe(true);
  });
});
