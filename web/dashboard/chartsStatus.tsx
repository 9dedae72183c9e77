// How many of the dashboard's chart places are still waiting to be drawn: a
// chart's turn may have come while its drawing (a large chart's, in a deferred
// render) has not, and the header keeps saying "Loading..." until the last one
// is in. A counter of its own, so that a place coming or going redraws the
// status line alone, never the charts.
import { createContext, useContext, useLayoutEffect, useSyncExternalStore } from 'react';
import { DrawingStatus } from '../ui';

export interface PendingCharts {
  /** Counts one more pending place; the returned function counts it off. */
  hold: () => () => void;
  subscribe: (listener: () => void) => () => void;
  count: () => number;
}

export function createPendingCharts(): PendingCharts {
  let pending = 0;
  const listeners = new Set<() => void>();
  const changed = (by: number) => {
    pending += by;
    for (const listener of listeners) listener();
  };
  return {
    hold: () => {
      changed(1);
      let held = true;
      return () => {
        if (!held) return;
        held = false;
        changed(-1);
      };
    },
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    count: () => pending,
  };
}

export const PendingChartsContext = createContext<PendingCharts | null>(null);

/** Counts the calling chart place as pending for as long as it is drawn. */
export function useHeldWhilePending(): void {
  const pending = useContext(PendingChartsContext);
  useLayoutEffect(() => pending?.hold(), [pending]);
}

/**
 * "Loading..." while the queries run, then how many charts are in until no chart's place is
 * pending: before their code is there, before their turn, or while a large chart is drawn.
 */
export function ChartsStatus({
  loading,
  charts,
  turned,
  pending,
}: {
  loading: boolean;
  charts: number;
  /** The charts whose turn has come. */
  turned: number;
  pending: PendingCharts;
}) {
  const pendingCount = useSyncExternalStore(pending.subscribe, pending.count);
  if (loading) return <DrawingStatus />;
  const drawn = Math.max(0, Math.min(turned, charts - pendingCount));
  return drawn < charts ? <DrawingStatus drawn={drawn} total={charts} noun="charts" /> : null;
}
