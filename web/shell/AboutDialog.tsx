// The About box: which version runs, who makes the product, where the data
// lives, the grid's keys, and a check for updates by hand.
import { useEffect, useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { RefreshCw } from 'lucide-react';
import {
  Button,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogHeader,
  DialogTitle,
  Separator,
  Tabs,
  TabsContent,
  TabsList,
  TabsTrigger,
} from '../ui';
import { appVersion, dataFolderPath, openExternalUrl, revealDataFile } from '../data/appHost';
import { LogoMark } from './LogoMark';
import { revealLabel } from '../app/platform';
import { shortcutGroups } from './shortcutGroups';
import {
  DEVELOPER_NAME,
  DEVELOPER_SITE_URL,
  PRODUCT_NAME,
  PRODUCT_SITE_LABEL,
  PRODUCT_SITE_URL,
} from './siteLinks';
import { aboutTexts as texts } from '../texts/shell';

export interface AboutDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
}

type AboutTab = 'about' | 'shortcuts';

/** Reads the running version once per page load; null when the host cannot say. */
function useAppVersion(): string | null {
  const [version, setVersion] = useState<string | null>(null);
  const asked = useRef(false);
  useEffect(() => {
    if (asked.current) return;
    asked.current = true;
    appVersion().then(
      (text) => setVersion(text),
      () => setVersion(null),
    );
  }, []);
  return version;
}

/** The data folder's path once the host has said it; null before, or when it cannot. */
function useDataFolderPath(): string | null {
  const [path, setPath] = useState<string | null>(null);
  const asked = useRef(false);
  useEffect(() => {
    if (asked.current) return;
    asked.current = true;
    dataFolderPath().then(setPath, (error: unknown) =>
      console.error(texts.dataFolderFailedLog, error),
    );
  }, []);
  return path;
}

const linkClasses =
  'text-sm font-medium text-primary underline-offset-4 hover:underline focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2 rounded-sm';

/** A web link the system's browser opens; the page itself never navigates. */
function ExternalLink({ href, children }: { href: string; children: ReactNode }) {
  const open = (event: MouseEvent<HTMLAnchorElement>) => {
    event.preventDefault();
    // Not awaited: a refusal reaches the page's handler of unhandled failures.
    void openExternalUrl(href);
  };
  return (
    <a href={href} className={linkClasses} onClick={open}>
      {children}
    </a>
  );
}

function InfoRow({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="flex items-center justify-between gap-4">
      <span className="text-sm text-muted-foreground">{label}</span>
      {children}
    </div>
  );
}

/** Keys pressed together are joined by "+"; keys that each do it alone stand side by side. */
function KeyCaps({ keys, together }: { keys: string[]; together: boolean }) {
  return (
    <span className="flex shrink-0 items-center gap-1">
      {keys.map((key, index) => (
        <span key={index} className="flex items-center gap-1">
          {index > 0 && together && <span className="text-xs text-muted-foreground">+</span>}
          <kbd className="rounded border bg-muted px-1.5 py-0.5 font-sans text-xs font-medium text-foreground">
            {key}
          </kbd>
        </span>
      ))}
    </span>
  );
}

export function AboutDialog({ open, onOpenChange }: AboutDialogProps) {
  const version = useAppVersion();
  const folder = useDataFolderPath();
  const [checking, setChecking] = useState(false);
  const [tab, setTab] = useState<AboutTab>('about');
  // Every opening starts on the "About" tab.
  const [wasOpen, setWasOpen] = useState(open);
  if (open !== wasOpen) {
    setWasOpen(open);
    if (open) setTab('about');
  }

  const checkNow = async () => {
    if (checking) return;
    setChecking(true);
    try {
      const { checkForUpdates } = await import('./checkForUpdates');
      await checkForUpdates({ silent: false });
    } finally {
      setChecking(false);
    }
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="max-w-md">
        <DialogHeader className="flex-row items-center gap-3 space-y-0 text-left">
          <LogoMark size={40} className="shrink-0 text-foreground" />
          <div className="flex flex-col gap-1.5">
            <DialogTitle>{PRODUCT_NAME}</DialogTitle>
            <DialogDescription>
              {version !== null ? texts.version(version) : texts.versionUnavailable}
            </DialogDescription>
          </div>
        </DialogHeader>
        <Tabs value={tab} onValueChange={(value) => setTab(value as AboutTab)}>
          <TabsList className="grid w-full grid-cols-2">
            <TabsTrigger value="about">{texts.aboutTab}</TabsTrigger>
            <TabsTrigger value="shortcuts">{texts.shortcutsTab}</TabsTrigger>
          </TabsList>
          <TabsContent value="about" className="flex flex-col gap-4 pt-2">
            <p className="text-sm">{texts.summary}</p>
            <div className="flex flex-col gap-2">
              <InfoRow label={texts.website}>
                <ExternalLink href={PRODUCT_SITE_URL}>{PRODUCT_SITE_LABEL}</ExternalLink>
              </InfoRow>
              <InfoRow label={texts.developer}>
                <ExternalLink href={DEVELOPER_SITE_URL}>{DEVELOPER_NAME}</ExternalLink>
              </InfoRow>
              <InfoRow label={texts.data}>
                <button type="button" className={linkClasses} onClick={() => void revealDataFile()}>
                  {revealLabel}
                </button>
              </InfoRow>
              {folder !== null && (
                // The path to copy into a file manager or a terminal when revealing is not enough.
                <p
                  data-testid="data-folder"
                  className="select-text break-all rounded-md bg-muted px-2 py-1 font-mono text-xs text-foreground"
                >
                  {folder}
                </p>
              )}
            </div>
            <Separator />
            <Button
              variant="outline"
              size="sm"
              className="w-full"
              busy={checking}
              onClick={() => void checkNow()}
            >
              <RefreshCw aria-hidden className={checking ? 'animate-spin' : undefined} />
              {checking ? texts.checking : texts.checkForUpdates}
            </Button>
            <span role="status" className="sr-only">
              {checking ? texts.checkingStatus : ''}
            </span>
          </TabsContent>
          <TabsContent value="shortcuts" className="flex flex-col gap-4 pt-2">
            {shortcutGroups.map((group) => (
              <section key={group.name} aria-label={group.name} className="flex flex-col gap-2">
                <h3 className="text-xs font-medium tracking-wide text-muted-foreground uppercase">
                  {group.name}
                </h3>
                <ul className="flex flex-col gap-1.5">
                  {group.shortcuts.map((shortcut) => (
                    <li
                      key={shortcut.label}
                      className="flex items-center justify-between gap-4 text-sm"
                    >
                      <span>{shortcut.label}</span>
                      <KeyCaps keys={shortcut.keys} together={shortcut.together} />
                    </li>
                  ))}
                </ul>
              </section>
            ))}
          </TabsContent>
        </Tabs>
      </DialogContent>
    </Dialog>
  );
}
