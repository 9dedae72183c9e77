// Member order within a team. Reorders of one team run one after another: a
// drop made while an earlier one is still writing waits for it, so the stored
// `sort_order` values always come from one drop's list, never a mix of two.

/**
 * The team's member ids with `activeId` taken out and put in the place of
 * `overId` (after it when moving down, before it when moving up); null when
 * nothing moves or either id is not in the team.
 */
export function reorderedIds(
  ids: readonly number[],
  activeId: number,
  overId: number | null,
): number[] | null {
  if (overId === null || overId === activeId) return null;
  const from = ids.indexOf(activeId);
  const to = ids.indexOf(overId);
  if (from < 0 || to < 0) return null;
  const next = [...ids];
  next.splice(from, 1);
  next.splice(to, 0, activeId);
  return next;
}

const tails = new Map<number, Promise<void>>();

/**
 * Runs `write` after every reorder of the team queued before it. The returned
 * promise carries the write's own outcome (the store reports its own failures);
 * the queue goes on either way.
 */
export function queueTeamReorder(teamId: number, write: () => Promise<unknown>): Promise<void> {
  let settle!: { resolve: () => void; reject: (error: unknown) => void };
  const outcome = new Promise<void>((resolve, reject) => (settle = { resolve, reject }));
  const previous = tails.get(teamId) ?? Promise.resolve();
  const tail = previous.then(async () => {
    try {
      await write();
      settle.resolve();
    } catch (error) {
      settle.reject(error);
    }
  });
  tails.set(teamId, tail);
  void tail.then(() => {
    if (tails.get(teamId) === tail) tails.delete(teamId);
  });
  return outcome;
}
