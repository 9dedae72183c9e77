import { afterEach, describe, expect, it, vi } from 'vitest';
import { usePlannerStore } from '../data/plannerStore';
import { toast } from 'sonner';
import { announceSavedExport, saveDownload } from './download';
import { exportDashboardPdf, pdfSubtitle } from './exportDashboardPdf';
import { buildDashboardPdf, drawDashboardPicture } from './pdfDocument';
import { ERROR_TOAST_DURATION_MS } from '../data/errors';

// the shared failure report comes from sonner
vi.mock('sonner', async (importOriginal) => ({
  ...(await importOriginal<typeof import('sonner')>()),
  toast: { success: vi.fn(), error: vi.fn() },
}));
vi.mock('./download', () => ({ saveDownload: vi.fn(), announceSavedExport: vi.fn() }));
vi.mock('./pdfDocument', () => ({
  drawDashboardPicture: vi.fn(),
  loadPdfFont: vi.fn(() => Promise.resolve({ fileName: 'f.ttf', base64: '' })),
  pdfBlocksOf: vi.fn(() => [{ top: 0, bottom: 10 }]),
  buildDashboardPdf: vi.fn(() => ({ output: () => new TextEncoder().encode('%PDF-').buffer })),
}));

afterEach(() => vi.clearAllMocks());

describe('exportDashboardPdf', () => {
  usePlannerStore.setState({
    planners: [{ id: 3, name: 'Q3' } as never],
    activePlannerId: 3,
  });

  it('saves capacity-plan-<planner>.pdf under a heading and says where it went', async () => {
    const saved = {
      path: '/home/ada/Downloads/capacity-plan-Q3.pdf',
      name: 'capacity-plan-Q3.pdf',
      folder: '/home/ada/Downloads',
    };
    vi.mocked(saveDownload).mockResolvedValue(saved);
    vi.mocked(drawDashboardPicture).mockResolvedValue({ png: '', width: 10, height: 10 });
    await exportDashboardPdf(document.body);
    expect(vi.mocked(buildDashboardPdf).mock.calls[0][0]).toMatchObject({
      title: 'Q3',
      subtitle: pdfSubtitle(new Date()),
      blocks: [{ top: 0, bottom: 10 }],
    });
    expect(saveDownload).toHaveBeenCalledWith('capacity-plan-Q3.pdf', expect.any(Uint8Array));
    expect(announceSavedExport).toHaveBeenCalledWith('PDF exported', saved);
  });

  it('reports a failure with its text and saves nothing', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const failure = new Error('Attempting to parse an unsupported color function "oklch"');
    vi.mocked(drawDashboardPicture).mockRejectedValue(failure);
    await exportDashboardPdf(document.body);
    expect(log).toHaveBeenCalledWith('PDF export failed:', failure);
    expect(toast.error).toHaveBeenCalledWith('PDF export failed', {
      description: failure.message,
      duration: ERROR_TOAST_DURATION_MS,
    });
    expect(saveDownload).not.toHaveBeenCalled();
    expect(announceSavedExport).not.toHaveBeenCalled();
    log.mockRestore();
  });

  it('names the date in full on the heading', () => {
    expect(pdfSubtitle(new Date(2026, 0, 5))).toBe('Dashboard exported on 5 January 2026');
  });
});
