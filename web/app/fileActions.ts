// What the header's Export and Import menus do, each reporting its own outcome:
// a success toast, nothing when the panel was cancelled, or the failure's
// console line and error toast.
import { format } from 'date-fns';
import { useAllocationStore } from '../data/allocationStore';
import { reportError } from '../data/errors';
import { usePlannerStore } from '../data/plannerStore';
import { useSkillStore } from '../data/skillStore';
import { useTeamStore } from '../data/teamStore';
import { periodContainingToday, todayText } from '../rules/periods';
import { toast } from 'sonner';
import { renderPlanHtml, type PlanHtmlInput } from './planHtml';
import { exportPlannerToFile } from '../data/plannerFile/plannerExport';
import { IMPORT_STEPS, showImportProgress } from './importProgress';
import { importPlannerFromFile } from '../data/plannerFile/plannerImport';
import { saveTextFileAs } from '../data/textFile';
import { fileActionTexts as texts } from '../texts/files';

export const planHtmlFilter = { name: 'HTML', extensions: ['html'] };

/** The file name the save panel offers for a planner's HTML plan. */
export function planHtmlFileName(plannerName: string): string {
  return `${plannerName} - plan.html`;
}

/** The HTML plan's input from what the stores hold now. */
export function planHtmlInputFromStores(plannerName: string, now = new Date()): PlanHtmlInput {
  const { periods, categories, allocations } = useAllocationStore.getState();
  return {
    plannerName,
    generatedOn: format(now, 'd MMMM yyyy'),
    periods,
    currentPeriodId: periodContainingToday(periods, todayText(now))?.id ?? null,
    categories,
    departments: useTeamStore.getState().departments,
    allocations,
  };
}

export async function exportPlannerFileAction(plannerId: number, plannerName: string) {
  try {
    if (await exportPlannerToFile(plannerId, plannerName)) {
      toast.success(texts.exported(plannerName));
    }
  } catch (error) {
    reportError(texts.exportFailed, error);
  }
}

export async function sharePlanAction(plannerName: string) {
  try {
    const html = renderPlanHtml(planHtmlInputFromStores(plannerName));
    if (!(await saveTextFileAs(planHtmlFileName(plannerName), planHtmlFilter, html))) return;
    toast.success(texts.planExported, {
      description: texts.planExportedHint,
    });
  } catch (error) {
    reportError(texts.planExportFailed, error);
  }
}

export async function importPlannerFileAction() {
  const progress = showImportProgress();
  try {
    const imported = await importPlannerFromFile((step, text) => progress.step(step, text));
    if (imported === null) return;
    const { id: plannerId, name, takenName } = imported;
    progress.step(IMPORT_STEPS, texts.openingPlanner);
    // Side by side: the host answers them together.
    await Promise.all([
      usePlannerStore.getState().loadPlanners(),
      useSkillStore.getState().loadSkills(),
      useAllocationStore.getState().loadCategories(),
    ]);
    usePlannerStore.getState().setActivePlanner(plannerId);
    await useTeamStore.getState().loadDepartments(plannerId);
    progress.end();
    toast.success(
      texts.imported,
      takenName === null ? undefined : { description: texts.importedUnder(name, takenName) },
    );
  } catch (error) {
    progress.end();
    reportError(texts.importFailed, error);
  }
}
