// What the window shows when the database cannot be opened: the failure, and
// where the data and its start-up backups lie, so that the user can recover
// from the newest backup that passes the database check.
import { useEffect, useState } from 'react';
import { DATABASE_FILE_NAME } from '../data/database';
import { dataFolder, newestGoodBackupFolder, type DataFolder } from '../data/appHost';
import { databaseErrorTexts as texts } from '../texts/shell';

/** What the host answered: `pending` until it has, `failed` when it could not say. */
type Answer<T> = { state: 'pending' } | { state: 'failed' } | { state: 'found'; value: T };

function useHostAnswer<T>(ask: () => Promise<T>, failure: string): Answer<T> {
  const [answer, setAnswer] = useState<Answer<T>>({ state: 'pending' });
  useEffect(() => {
    let shown = true;
    ask().then(
      (value) => shown && setAnswer({ state: 'found', value }),
      (error: unknown) => {
        console.error(`${failure}:`, error);
        if (shown) setAnswer({ state: 'failed' });
      },
    );
    return () => {
      shown = false;
    };
  }, [ask, failure]);
  return answer;
}

function Path({ children }: { children: string }) {
  return (
    <code className="rounded bg-muted px-1.5 py-0.5 font-mono text-xs break-all select-text">
      {children}
    </code>
  );
}

const companions = `${DATABASE_FILE_NAME}, ${DATABASE_FILE_NAME}-wal and ${DATABASE_FILE_NAME}-shm`;

/** How to put a good copy back; the newest backup may be a copy of the damaged file. */
function RecoveryAdvice({ from }: { from: Answer<string | null> }) {
  if (from.state === 'pending') return <p>{texts.lookingForBackup}</p>;
  if (from.state === 'failed') {
    return <p>{texts.recoverFromAny(companions)}</p>;
  }
  if (from.value === null) return <p>{texts.noGoodBackup}</p>;
  return (
    <>
      <p>
        {texts.newestGoodBackup} <Path>{from.value}</Path>
      </p>
      <p>{texts.recoverFromThat(companions)}</p>
    </>
  );
}

export function DatabaseErrorScreen({ error }: { error: string }) {
  const paths = useHostAnswer<DataFolder>(dataFolder, texts.dataFolderFailed);
  const restore = useHostAnswer(newestGoodBackupFolder, texts.backupsFailed);
  return (
    <div className="flex h-screen flex-col items-center justify-center gap-2 p-6 text-center">
      <h1 className="text-xl font-semibold text-destructive">{texts.title}</h1>
      <p className="max-w-xl text-sm break-words text-muted-foreground">{error}</p>
      {paths.state === 'found' && (
        <div className="mt-4 flex max-w-xl flex-col gap-2 text-sm text-muted-foreground">
          <p>
            {texts.keptIn} <Path>{paths.value.folder}</Path>
          </p>
          <p>
            {texts.copiedTo} <Path>{paths.value.backups}</Path>
          </p>
          <RecoveryAdvice from={restore} />
        </div>
      )}
    </div>
  );
}
