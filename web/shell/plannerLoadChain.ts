// Loading the active planner's data in a fixed order. A chain stops between
// steps as soon as its stop flag is set (another planner became active); the
// stores themselves drop results of a planner that is no longer active.
import { useAbsenceStore } from '../data/absenceStore';
import { useAllocationStore } from '../data/allocationStore';
import { usePlannerStore } from '../data/plannerStore';
import { useProjectStore } from '../data/projectStore';
import { useTeamStore } from '../data/teamStore';
import { generatePeriods } from '../rules/generatePeriods';

export interface StopFlag {
  stopped: boolean;
}

/** Allocations and notes, absences with derived Leave, projects (steps 4 to 6). */
export async function loadPlannerCellData(plannerId: number, stop: StopFlag): Promise<void> {
  await useAllocationStore.getState().loadAllocations(plannerId);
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
    return;
  }
  await loadPlannerCellData(plannerId, stop);
}
