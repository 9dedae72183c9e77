// The page's start: the database, then, the moment it has opened, the loads
// every screen needs and the load chain of the active planner. They go out
// before the frame with the header and the sidebar is drawn, so the host
// reads while the page draws.
import { useAllocationStore } from '../data/allocationStore';
import { usePlannerStore } from '../data/plannerStore';
import { useSkillStore } from '../data/skillStore';
import { whenDatabaseOpen } from '../data/useDatabaseReady';
import { followActivePlanner, usePlannerLoadState } from './plannerLoadChain';
import { useUiStore } from '../app/uiStore';
import { updateTexts } from '../texts/shell';

let loadsStarted = false;

/**
 * The start-up loads, once per page, each started in this order without
 * waiting for the one before; then the load chain follows the active planner.
 */
export function runStartupLoads(): void {
  if (loadsStarted) return;
  loadsStarted = true;
  void useUiStore.getState().restoreUiState();
  void usePlannerStore
    .getState()
    .loadPlanners()
    .finally(() => usePlannerLoadState.setState({ plannersRead: true }));
  void useAllocationStore.getState().loadCategories();
  void useSkillStore.getState().loadSkills();
  void useSkillStore.getState().loadCategories();
  // Loaded on demand and not awaited: the start-up never waits for the network.
  import('./checkForUpdates')
    .then(({ checkForUpdates }) => checkForUpdates({ silent: true }))
    .catch((error: unknown) => console.error(updateTexts.checkFailedLog, error));
  followActivePlanner();
}

/** Opens the database and, once it is open, runs the start-up loads. */
export function startApplication(): void {
  // A failed open is the root view's to show.
  whenDatabaseOpen().then(runStartupLoads, () => undefined);
}
