// The update flow: look for a newer signed release, offer it in a toast, and
// on request download, install and restart. Loaded on demand, so the page's
// start-up never waits for it.
import { toast } from 'sonner';
import { errorMessage, errorToast, reportError } from '../data/errors';
import { checkUpdate, relaunch, type AvailableUpdate } from '../data/updater';

export const UPDATE_OFFER_DURATION_MS = 15_000;
export const DOWNLOAD_TOAST_DURATION_MS = 30_000;

export interface CheckForUpdatesOptions {
  /** The start-up check: say nothing unless an update is offered. */
  silent: boolean;
}

/** Looks for an update and tells the user; never rejects. */
export async function checkForUpdates({ silent }: CheckForUpdatesOptions): Promise<void> {
  let update: AvailableUpdate | null;
  try {
    update = await checkUpdate();
  } catch (error) {
    console.error('Update check failed:', error);
    if (!silent) {
      const description = errorMessage(error);
      errorToast('Update check failed', description ? { description } : undefined);
    }
    return;
  }
  if (update) {
    const offered = update;
    toast.info(`Update available: v${offered.version}`, {
      duration: UPDATE_OFFER_DURATION_MS,
      description: 'Installing restarts the app when done.',
      // Choosing the action also closes the toast.
      action: { label: 'Install & Restart', onClick: () => void installUpdate(offered) },
    });
    return;
  }
  if (!silent) toast.success("You're up to date");
}

/**
 * Downloads and installs the update, then restarts; failures are reported,
 * never thrown. The download toast gives way to whatever follows it.
 */
export async function installUpdate(update: AvailableUpdate): Promise<void> {
  const downloading = toast.info(`Downloading v${update.version}…`, {
    duration: DOWNLOAD_TOAST_DURATION_MS,
  });
  try {
    await update.downloadAndInstall();
    toast.dismiss(downloading);
    toast.success('Update installed — restarting');
    await relaunch();
  } catch (error) {
    toast.dismiss(downloading);
    reportError('Update failed', error);
  }
}
