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

/**
 * Allocations and notes, absences with derived Leave, projects (steps 4 to 6); `onAllocations`
 * runs once the allocations have been read (or have failed to be).
 */
export async function loadPlannerCellData(
  plannerId: number,
  stop: StopFlag,
  onAllocations?: () => void,
): Promise<void> {
  await useAllocationStore.getState().loadAllocations(plannerId);
  onAllocations?.();
  if (stop.stopped) return;
  const absences = useAbsenceStore.getState();
  await absences.load(plannerId);
  await absences.applyLeave(plannerId);
  if (stop.stopped) return;
  await useProjectStore.getState().load(plannerId);
}

/**
 * The whole chain for one planner. The loaders of teams, allocations, absences
 * and projects report their own failures and the chain goes on; a failure to
 * load or generate periods ends it with a console line only.
 */
export async function runPlannerLoadChain(plannerId: number, stop: StopFlag): Promise<void> {
  await useTeamStore.getState().loadDepartments(plannerId);
  if (stop.stopped) return;
  try {
    const allocations = useAllocationStore.getState();
    await allocations.loadPeriods(plannerId);
    if (stop.stopped) return;
    const planner = usePlannerStore.getState().planners.find((p) => p.id === plannerId);
    if (useAllocationStore.getState().periods.length === 0 && planner) {
      const periods = generatePeriods(
        planner.start_date,
        planner.view_type,
        planner.sprint_length_days,
      );
      await allocations.regeneratePeriods(plannerId, periods);
      if (stop.stopped) return;
    }
  } catch (error) {
    console.error('Failed to load planner data:', error);
    // What could be read is shown rather than a wait without end.
    showPlanner(plannerId, stop);
    return;
  }
  await loadPlannerCellData(plannerId, stop, () => showPlanner(plannerId, stop));
}
