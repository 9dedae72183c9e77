// The "PDF" button: a picture of the dashboard's content area on A4 landscape pages, under a
// heading with the planner's name and the date, saved in the download folder as
// "capacity-plan-<planner>.pdf".
import { format } from 'date-fns';
import { reportError } from '../data/errors';
import { usePlannerStore } from '../data/plannerStore';
import { dashboardDownloadName } from './dashboardCsv';
import { announceSavedExport, saveDownload } from './download';
import { dashboardExportTexts as texts } from '../texts/dashboard';

function nextPaint(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

/** Resolves once no chart of `area` waits for its turn to be drawn (a large planner's come one a frame). */
function chartsDrawn(area: HTMLElement): Promise<void> {
  return new Promise((resolve) => {
    const check = () =>
      area.querySelector('[data-chart-pending]') ? requestAnimationFrame(check) : resolve();
    check();
  });
}

/** The line under the planner's name on the first page. */
export function pdfSubtitle(now: Date): string {
  return texts.pdfSubtitle(format(now, 'd MMMM yyyy'));
}

export async function exportDashboardPdf(area: HTMLElement): Promise<void> {
  try {
    const planner = usePlannerStore.getState().getActivePlanner();
    if (!planner) throw new Error(texts.noPlanner);
    const name = dashboardDownloadName(planner.name, 'pdf');
    // html2canvas and jsPDF stay out of the page's start; the first PDF fetches them.
    const { buildDashboardPdf, drawDashboardPicture, loadPdfFont, pdfBlocksOf } =
      await import('./pdfDocument');
    const font = loadPdfFont();
    await chartsDrawn(area);
    // Drawing holds the page for a while: let the busy button be painted first.
    await nextPaint();
    const blocks = pdfBlocksOf(area);
    const areaWidth = area.offsetWidth;
    const picture = await drawDashboardPicture(area);
    const doc = buildDashboardPdf(
      { picture, areaWidth, blocks, title: planner.name, subtitle: pdfSubtitle(new Date()) },
      await font,
    );
    const saved = await saveDownload(name, new Uint8Array(doc.output('arraybuffer')));
    announceSavedExport(texts.pdfExported, saved);
  } catch (error) {
    reportError(texts.pdfFailed, error);
  }
}
