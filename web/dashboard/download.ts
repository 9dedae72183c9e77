// The dashboard's exports are saved by the host in the user's download folder (no save panel),
// which answers where each file went: the toast names the file and its folder and offers to show
// it in the file manager.
import { toast } from 'sonner';
import { revealSavedFile, type SavedDownload } from '../data/downloads';
import { revealLabel } from '../app/platform';
import { dashboardExportTexts } from '../texts/dashboard';

export { saveDownload } from '../data/downloads';

/** Long enough to reach the toast's button. */
export const SAVED_TOAST_MS = 10_000;

/** "<title>", described by the file's name and folder, with the action that shows it. */
export function announceSavedExport(title: string, saved: SavedDownload): void {
  toast.success(title, {
    description: dashboardExportTexts.savedAs(saved.name, saved.folder),
    duration: SAVED_TOAST_MS,
    action: { label: revealLabel, onClick: () => void revealSavedFile(saved) },
  });
}
