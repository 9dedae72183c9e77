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
