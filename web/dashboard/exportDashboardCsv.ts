// The "CSV" button: the active planner's table, from the stores as they are now, saved in the
// download folder.
import { useAllocationStore } from '../data/allocationStore';
import { reportError } from '../data/errors';
import { projectAllocationKey } from '../model/keys';
import { usePlannerStore } from '../data/plannerStore';
import { useProjectStore } from '../data/projectStore';
import { useTeamStore } from '../data/teamStore';
import { buildDashboardCsv, dashboardDownloadName } from './dashboardCsv';
import { announceSavedExport, saveDownload } from './download';
import { dashboardExportTexts as texts } from '../texts/dashboard';

export async function exportDashboardCsv(): Promise<void> {
  const planner = usePlannerStore.getState().getActivePlanner();
  if (!planner) return;
  const allocations = useAllocationStore.getState();
  const { projects, projectAllocations } = useProjectStore.getState();
  const text = buildDashboardCsv({
    departments: useTeamStore.getState().departments,
    periods: allocations.periods,
    categories: allocations.categories,
    projects,
    allocation: (memberId, periodId, categoryId) =>
      allocations.getAllocation(memberId, periodId, categoryId),
    projectAllocation: (memberId, periodId, projectId) =>
      projectAllocations.get(projectAllocationKey(memberId, periodId, projectId)) ?? 0,
    note: (memberId, periodId) => allocations.getCellNote(memberId, periodId),
  });
  try {
    const saved = await saveDownload(dashboardDownloadName(planner.name, 'csv'), text);
    announceSavedExport(texts.csvExported, saved);
  } catch (error) {
    reportError(texts.csvFailed, error);
  }
}
