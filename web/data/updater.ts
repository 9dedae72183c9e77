// The host's update and restart operations as the page calls them.
import { openChannel, type UpdateProgressEvent } from '../bridge/channel';
import { invoke } from '../bridge/invoke';
import type { OfferedUpdate } from '../bridge/operations';

export interface AvailableUpdate extends OfferedUpdate {
  /** Downloads, verifies and installs the update; the running page stays the old version. */
  downloadAndInstall(onProgress?: (event: UpdateProgressEvent) => void): Promise<void>;
}

/** Asks the host's update service for a newer release; null when there is none. */
export async function checkUpdate(): Promise<AvailableUpdate | null> {
  const offered = await invoke('updater.check');
  if (!offered) return null;
  return {
    ...offered,
    async downloadAndInstall(onProgress = () => {}) {
      // The host reports the download on a channel of the page's; it is closed
      // once the call has answered, so late messages are dropped.
      const channel = openChannel<UpdateProgressEvent>(onProgress);
      try {
        await invoke('updater.downloadAndInstall', { rid: offered.rid, channel: channel.id });
      } finally {
        channel.close();
      }
    },
  };
}

/** Ends the application and starts it again. */
export function relaunch(): Promise<void> {
  return invoke('process.relaunch').then(() => undefined);
}
