import { afterEach, describe, expect, it, vi } from 'vitest';
import { usePlannerStore } from '../data/plannerStore';
import { toast } from 'sonner';
import { downloadBlob } from './download';
import { exportDashboardPdf } from './exportDashboardPdf';
import { drawDashboardPicture } from './pdfDocument';

// the page's toast and the shared failure report both come from sonner
vi.mock('sonner', async (importOriginal) => ({
  ...(await importOriginal<typeof import('sonner')>()),
  toast: { success: vi.fn(), error: vi.fn() },
}));
vi.mock('./download', () => ({ downloadBlob: vi.fn() }));
vi.mock('./pdfDocument', () => ({
  drawDashboardPicture: vi.fn(),
  buildDashboardPdf: vi.fn(() => ({ output: () => new Blob(['%PDF-']) })),
}));

afterEach(() => vi.clearAllMocks());

describe('exportDashboardPdf', () => {
  usePlannerStore.setState({
    planners: [{ id: 3, name: 'Q3' } as never],
    activePlannerId: 3,
  });

  it('downloads capacity-plan-<planner>.pdf and says so', async () => {
    vi.mocked(drawDashboardPicture).mockResolvedValue({ png: '', width: 10, height: 10 });
    await exportDashboardPdf(document.body);
    expect(downloadBlob).toHaveBeenCalledWith(expect.any(Blob), 'capacity-plan-Q3.pdf');
    expect(toast.success).toHaveBeenCalledWith('PDF exported');
  });

  it('reports a failure with its text and downloads nothing', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    const failure = new Error('Attempting to parse an unsupported color function "oklch"');
    vi.mocked(drawDashboardPicture).mockRejectedValue(failure);
    await exportDashboardPdf(document.body);
    expect(log).toHaveBeenCalledWith('PDF export failed:', failure);
    expect(toast.error).toHaveBeenCalledWith('PDF export failed', {
      description: failure.message,
    });
    expect(downloadBlob).not.toHaveBeenCalled();
    expect(toast.success).not.toHaveBeenCalled();
    log.mockRestore();
  });
});
