// The update flow: look for a newer signed release, offer it in a toast, and
// on request download, install and restart. Loaded on demand, so the page's
// start-up never waits for it.
import { toast } from 'sonner';
import { errorMessage, errorToast, reportError } from '../data/errors';
import { checkUpdate, relaunch, type AvailableUpdate } from '../data/updater';
import { updateTexts as texts } from '../texts/shell';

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
    console.error(texts.checkFailedLog, error);
    if (!silent) {
      const description = errorMessage(error);
      errorToast(texts.checkFailed, description ? { description } : undefined);
    }
    return;
  }
  if (update) {
    const offered = update;
    toast.info(texts.available(offered.version), {
      duration: UPDATE_OFFER_DURATION_MS,
      description: texts.availableHint,
      // Choosing the action also closes the toast.
      action: { label: texts.install, onClick: () => void installUpdate(offered) },
    });
    return;
  }
  if (!silent) toast.success(texts.upToDate);
}

/**
 * Downloads and installs the update, then restarts; failures are reported,
 * never thrown. The download toast gives way to whatever follows it.
 */
export async function installUpdate(update: AvailableUpdate): Promise<void> {
  const downloading = toast.info(texts.downloading(update.version), {
    duration: DOWNLOAD_TOAST_DURATION_MS,
  });
  try {
    await update.downloadAndInstall();
    toast.dismiss(downloading);
    toast.success(texts.installed);
    await relaunch();
  } catch (error) {
    toast.dismiss(downloading);
    reportError(texts.failed, error);
  }
}
