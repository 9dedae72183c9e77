// A store's loads of the active planner's data may answer in any order. A load
// that ends after a newer one has stored its result, or after its planner
// stopped being active, stores nothing; the loading flag follows the newest.
import { isActivePlanner } from './plannerStore';

export class PlannerLoads {
  private started = 0;
  private newestStored = 0;

  /** Numbers a new load. */
  start(): number {
    this.started += 1;
    return this.started;
  }

  /** Whether the load may store what it read; if so, it is the newest stored from now on. */
  mayStore(load: number, plannerId: number): boolean {
    if (!isActivePlanner(plannerId) || load < this.newestStored) return false;
    this.newestStored = load;
    return true;
  }

  /** Whether no load started after this one. */
  isNewest(load: number): boolean {
    return load === this.started;
  }
}

/**
 * A load's read that was started ahead of its turn: the load chain sends the
 * reads of all its steps at once, so that the host answers them side by
 * side, and lets each step store only once the steps before it have. Resolves
 * with what was read once `reached` says the step's turn has come, and with
 * null when it says the step is not run (the chain stopped before it): the
 * read then stores nothing and reports nothing. Without `reached` the step
 * runs as soon as its read answers. A failed read rejects only for a step
 * that runs.
 */
export async function readInTurn<T>(
  read: Promise<T>,
  reached?: Promise<boolean>,
): Promise<{ value: T } | null> {
  const answer = await read.then(
    (value) => ({ ok: true as const, value }),
    (error: unknown) => ({ ok: false as const, error }),
  );
  if (reached && !(await reached)) return null;
  if (!answer.ok) throw answer.error;
  return { value: answer.value };
}
