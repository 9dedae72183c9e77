import { describe, expect, it } from 'vitest';
import { queueTeamReorder, reorderedIds } from './memberReorder';

const [A, B, C] = [1, 2, 3];

describe('reorderedIds', () => {
  it.each([
    ['A onto C', A, C, [B, C, A]],
    ['C onto A', C, A, [C, A, B]],
    ['B onto C', B, C, [A, C, B]],
    ['B onto A', B, A, [B, A, C]],
  ])('%s', (_, active, over, expected) => {
    expect(reorderedIds([A, B, C], active, over)).toEqual(expected);
  });

  it.each([
    ['dropped on itself', A, A],
    ['dropped outside every row', A, null],
    ['target not in the team', A, 99],
    ['dragged member not in the team', 99, A],
  ])('moves nothing when %s', (_, active, over) => {
    expect(reorderedIds([A, B, C], active, over)).toBeNull();
  });
});

/** A stored order written one member at a time with a pause per write, like the store. */
function fakeTeam(initial: number[]) {
  const sortOrder = new Map(initial.map((id, i) => [id, i]));
  const pending: Array<() => void> = [];
  const write = async (ids: number[]) => {
    for (const [position, id] of ids.entries()) {
      await new Promise<void>((resolve) => pending.push(resolve));
      sortOrder.set(id, position);
    }
  };
  /** The stored sort order of each member, A first. */
  const stored = () => [...sortOrder.entries()].sort(([x], [y]) => x - y).map(([, order]) => order);
  /** Lets the writes proceed one at a time until none is waiting. */
  const drain = async () => {
    for (let idle = 0; idle < 3; idle += pending.length === 0 ? 1 : 0) {
      pending.shift()?.();
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
  };
  return { write, stored, drain };
}

describe('queueTeamReorder', () => {
  it('lets a second drop of the same team write only after the first has finished', async () => {
    const team = fakeTeam([A, B, C]);
    const first = queueTeamReorder(7, () => team.write([B, C, A]));
    const second = queueTeamReorder(7, () => team.write([C, A, B]));
    await team.drain();
    await Promise.all([first, second]);
    // C, A, B: A at 1, B at 2, C at 0.
    expect(team.stored()).toEqual([1, 2, 0]);
  });

  it('goes on with the next drop after a failed one and hands the failure to its caller', async () => {
    const team = fakeTeam([A, B, C]);
    const failing = queueTeamReorder(8, () => Promise.reject(new Error('disk full')));
    const next = queueTeamReorder(8, () => team.write([B, A, C]));
    await expect(failing).rejects.toThrow('disk full');
    await team.drain();
    await next;
    expect(team.stored()).toEqual([1, 0, 2]);
  });
});
