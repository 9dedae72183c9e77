// The dashboard's own reads: the totals and the skills matrix of the active
// planner, and a fresh load of its projects. They run side by side whenever the
// planner, its periods or the allocation categories change; a result is applied
// only while its planner is still active and no newer one of its kind has been.
// Until both answers for the current planner, periods and categories are in, the
// dashboard is loading.
import { useEffect, useMemo, useRef, useState } from 'react';
import { isActivePlanner } from '../data/plannerStore';
import { useProjectStore } from '../data/projectStore';
import { dbSkillsMatrix } from '../data/skills';
import type { AllocationCategory, Period, SkillMatrixRow } from '../model/types';
import {
  dbDashboardTotals,
  emptyDashboardTotals,
  type DashboardTotals,
} from '../data/dashboardTotals';

export interface DashboardQueries {
  totals: DashboardTotals;
  matrix: SkillMatrixRow[];
  /** Whether an answer for what the dashboard shows now is still on its way. */
  loading: boolean;
}

export function useDashboardQueries(
  plannerId: number | null,
  periods: readonly Period[],
  categories: readonly AllocationCategory[],
): DashboardQueries {
  const [totals, setTotals] = useState<DashboardTotals>(emptyDashboardTotals);
  const [matrix, setMatrix] = useState<SkillMatrixRow[]>([]);
  // What the last applied answers were asked for: the dashboard is loading until both are
  // those of the current request.
  const request = useMemo(
    () => ({ plannerId, periods, categories }),
    [plannerId, periods, categories],
  );
  const [answered, setAnswered] = useState<{ totals: object | null; matrix: object | null }>({
    totals: null,
    matrix: null,
  });
  const calls = useRef({ made: 0, totals: 0, matrix: 0 });

  useEffect(() => {
    const { plannerId } = request;
    if (plannerId === null) return;
    const counter = calls.current;
    const call = ++counter.made;
    // Failures are not caught: they reach the page's handler for unhandled failures.
    void dbDashboardTotals(plannerId).then((result) => {
      if (!isActivePlanner(plannerId) || call < counter.totals) return;
      counter.totals = call;
      setTotals(result);
      setAnswered((last) => ({ ...last, totals: request }));
    });
    void dbSkillsMatrix(plannerId).then((rows) => {
      if (!isActivePlanner(plannerId) || call < counter.matrix) return;
      counter.matrix = call;
      setMatrix(rows);
      setAnswered((last) => ({ ...last, matrix: request }));
    });
    void useProjectStore.getState().load(plannerId);
  }, [request]);

  const loading =
    plannerId !== null && (answered.totals !== request || answered.matrix !== request);
  return { totals, matrix, loading };
}
