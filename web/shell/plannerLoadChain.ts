// Loading the active planner's data in a fixed order. A chain stops between
// steps as soon as its stop flag is set (another planner became active); the
// stores themselves drop results of a planner that is no longer active.
import { useAbsenceStore } from '../data/absenceStore';
import { useAllocationStore } from '../data/allocationStore';
import { usePlannerStore } from '../data/plannerStore';
import { useProjectStore } from '../data/projectStore';
import { useTeamStore } from '../data/teamStore';
import { create } from 'zustand';
import { generatePeriods } from '../rules/generatePeriods';
import { plannerTexts } from '../texts/shell';

export interface StopFlag {
  stopped: boolean;
}

export interface PlannerLoadState {
  /** Whether the planner list has been read at start (or failed to be). */
  plannersRead: boolean;
  /**
   * The planner whose organisation, periods and allocations have arrived. The views show the
   * active planner only once it is this one: before, an empty tree or empty cells would be
   * taken for the planner's own.
   */
  shownPlannerId: number | null;
}

export const usePlannerLoadState = create<PlannerLoadState>()(() => ({
  plannersRead: false,
  shownPlannerId: null,
}));

/** Whether the views wait for the active planner's data. */
export function isLoadingPlanner(state: PlannerLoadState, activePlannerId: number | null): boolean {
  if (activePlannerId === null) return !state.plannersRead;
  return state.shownPlannerId !== activePlannerId;
}

function showPlanner(plannerId: number, stop: StopFlag): void {
  if (!stop.stopped) usePlannerLoadState.setState({ shownPlannerId: plannerId });
}

/** One step's turn in a chain whose reads went out ahead: given once. */
interface Turn {
  reached: Promise<boolean>;
  /** True: the step stores what it read; false: the chain stopped before it. */
  give(runs: boolean): void;
}

function turn(): Turn {
  let give!: (runs: boolean) => void;
  const reached = new Promise<boolean>((resolve) => (give = resolve));
  return { reached, give };
}

interface CellDataReads {
  allocations: Promise<void>;
  absences: Promise<void>;
  absencesTurn: Turn;
  projects: Promise<void>;
  projectsTurn: Turn;
}

/**
 * Sends the reads of steps 4 to 6 at once; the allocations store when
 * `allocationsTurn` says (at once without it), the others in their turn.
 */
function readCellData(plannerId: number, allocationsTurn?: Promise<boolean>): CellDataReads {
  const absencesTurn = turn();
  const projectsTurn = turn();
  return {
    allocations: useAllocationStore.getState().loadAllocations(plannerId, allocationsTurn),
    absences: useAbsenceStore.getState().load(plannerId, absencesTurn.reached),
    absencesTurn,
    projects: useProjectStore.getState().load(plannerId, projectsTurn.reached),
    projectsTurn,
  };
}

/** Steps 4 to 6, in order, from reads already sent. */
async function storeCellData(
  plannerId: number,
  stop: StopFlag,
  reads: CellDataReads,
  onAllocations?: () => void,
): Promise<void> {
  try {
    await reads.allocations;
    onAllocations?.();
    if (stop.stopped) return;
    reads.absencesTurn.give(true);
    await reads.absences;
    await useAbsenceStore.getState().applyLeave(plannerId);
    if (stop.stopped) return;
    reads.projectsTurn.give(true);
    await reads.projects;
  } finally {
    reads.absencesTurn.give(false);
    reads.projectsTurn.give(false);
  }
}

/**
 * Allocations and notes, absences with derived Leave, projects (steps 4 to 6);
 * `onAllocations` runs once the allocations have been read (or have failed to be).
 */
export async function loadPlannerCellData(
  plannerId: number,
  stop: StopFlag,
  onAllocations?: () => void,
): Promise<void> {
  await storeCellData(plannerId, stop, readCellData(plannerId), onAllocations);
}

/**
 * The whole chain for one planner. Its reads all go out at once, so the host
 * answers them side by side; each step stores what it read in its turn, after
 * the steps before it, and a step the chain does not reach stores nothing.
 * The loaders of teams, allocations, absences and projects report their own
 * failures and the chain goes on; a failure to load or generate periods ends
 * it with a console line only.
 */
export async function runPlannerLoadChain(plannerId: number, stop: StopFlag): Promise<void> {
  const periodsTurn = turn();
  const cellsTurn = turn();
  const departments = useTeamStore.getState().loadDepartments(plannerId);
  const periods = useAllocationStore.getState().loadPeriods(plannerId, periodsTurn.reached);
  const cells = readCellData(plannerId, cellsTurn.reached);
  try {
    await departments;
    if (stop.stopped) return;
    try {
      periodsTurn.give(true);
      await periods;
      if (stop.stopped) return;
      const planner = usePlannerStore.getState().planners.find((p) => p.id === plannerId);
      if (useAllocationStore.getState().periods.length === 0 && planner) {
        const generated = generatePeriods(
          planner.start_date,
          planner.view_type,
          planner.sprint_length_days,
        );
        await useAllocationStore.getState().regeneratePeriods(plannerId, generated);
        if (stop.stopped) return;
      }
    } catch (error) {
      console.error(plannerTexts.loadDataFailedLog, error);
      // What could be read is shown rather than a wait without end.
      showPlanner(plannerId, stop);
      return;
    }
    cellsTurn.give(true);
    await storeCellData(plannerId, stop, cells, () => showPlanner(plannerId, stop));
  } finally {
    periodsTurn.give(false);
    cellsTurn.give(false);
    cells.absencesTurn.give(false);
    cells.projectsTurn.give(false);
  }
}

let stopFollowing: (() => void) | null = null;

/**
 * Runs the load chain of the active planner now and whenever it changes,
 * until the returned function is called; while it runs, a second call gives
 * the same function. A change stops the chain before it and starts the new
 * one at once, so that its reads go out before the views redraw for the new
 * planner; with no planner the departments become an empty list.
 */
export function followActivePlanner(): () => void {
  if (stopFollowing) return stopFollowing;
  let following = true;
  let started = false;
  let plannerId: number | null = null;
  let chain: StopFlag | null = null;
  const follow = () => {
    const next = usePlannerStore.getState().activePlannerId;
    if (!following || (started && next === plannerId)) return;
    started = true;
    plannerId = next;
    if (chain) chain.stopped = true;
    chain = null;
    if (next === null) {
      useTeamStore.setState({ departments: [] });
      return;
    }
    const stop: StopFlag = { stopped: false };
    chain = stop;
    void runPlannerLoadChain(next, stop);
  };
  const unsubscribe = usePlannerStore.subscribe((state, previous) => {
    if (state.activePlannerId !== previous.activePlannerId) follow();
  });
  follow();
  const stop = () => {
    following = false;
    unsubscribe();
    if (chain) chain.stopped = true;
    if (stopFollowing === stop) stopFollowing = null;
  };
  stopFollowing = stop;
  return stop;
}
