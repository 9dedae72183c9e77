// What a view drawn in steps (the skills matrix of a large planner) shows while
// it takes its time: that it is still loading, and how far it has come.
import { useEffect, useState } from 'react';
import { Loader2 } from 'lucide-react';

/** How long a view may draw before it says that it is still loading. */
const LOADING_SHOWN_AFTER_MS = 500;

/** True once `busy` has lasted a moment, until it ends. */
export function useLastingBusy(busy: boolean, afterMs = LOADING_SHOWN_AFTER_MS): boolean {
  const [lasting, setLasting] = useState(false);
  if (!busy && lasting) setLasting(false);
  useEffect(() => {
    if (!busy) return;
    const timer = setTimeout(() => setLasting(true), afterMs);
    return () => clearTimeout(timer);
  }, [busy, afterMs]);
  return busy && lasting;
}

/**
 * The line that says a view is still being drawn: "Loading... 120 of 1000 members", or
 * "Loading..." while it cannot tell yet how much there is to draw.
 */
export function DrawingStatus(
  props: { drawn: number; total: number; noun: string } | Record<string, never>,
) {
  return (
    <p role="status" className="flex items-center gap-2 text-sm text-muted-foreground">
      <Loader2 className="size-4 animate-spin" aria-hidden />
      {'total' in props
        ? `Loading... ${props.drawn} of ${props.total} ${props.noun}`
        : 'Loading...'}
    </p>
  );
}
