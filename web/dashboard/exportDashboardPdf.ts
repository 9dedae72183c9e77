// The "PDF" button: a picture of the dashboard's content area on A4 landscape
// pages, downloaded as "capacity-plan-<planner>.pdf".
import { reportError } from '../data/errors';
import { usePlannerStore } from '../data/plannerStore';
import { toast } from 'sonner';
import { dashboardDownloadName } from './dashboardCsv';
import { downloadBlob } from './download';

function nextPaint(): Promise<void> {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

export async function exportDashboardPdf(area: HTMLElement): Promise<void> {
  try {
    const planner = usePlannerStore.getState().getActivePlanner();
    if (!planner) throw new Error('No planner is active');
    const name = dashboardDownloadName(planner.name, 'pdf');
    // html2canvas and jsPDF stay out of the page's start; the first PDF fetches them.
    const { buildDashboardPdf, drawDashboardPicture } = await import('./pdfDocument');
    // Drawing holds the page for a while: let the busy button be painted first.
    await nextPaint();
    const picture = await drawDashboardPicture(area);
    const pdf = buildDashboardPdf(picture).output('blob');
    downloadBlob(pdf, name);
    toast.success('PDF exported');
  } catch (error) {
    reportError('PDF export failed', error);
  }
}
