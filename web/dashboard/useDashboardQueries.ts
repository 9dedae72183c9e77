// The dashboard's own reads: the totals and the skills matrix of the active
// planner, and a fresh load of its projects. They run side by side whenever the
// planner, its periods or the allocation categories change; a result is applied
// only while its planner is still active and no newer one of its kind has been.
import { useEffect, useRef, useState } from 'react';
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
}

export function useDashboardQueries(
  plannerId: number | null,
  periods: readonly Period[],
  categories: readonly AllocationCategory[],
): DashboardQueries {
  const [totals, setTotals] = useState<DashboardTotals>(emptyDashboardTotals);
  const [matrix, setMatrix] = useState<SkillMatrixRow[]>([]);
  const calls = useRef({ made: 0, totals: 0, matrix: 0 });

  useEffect(() => {
    if (plannerId === null) return;
    const counter = calls.current;
    const call = ++counter.made;
    // Failures are not caught: they reach the page's handler for unhandled failures.
    void dbDashboardTotals(plannerId).then((result) => {
      if (!isActivePlanner(plannerId) || call < counter.totals) return;
      counter.totals = call;
      setTotals(result);
    });
    void dbSkillsMatrix(plannerId).then((rows) => {
      if (!isActivePlanner(plannerId) || call < counter.matrix) return;
      counter.matrix = call;
      setMatrix(rows);
    });
    void useProjectStore.getState().load(plannerId);
  }, [plannerId, periods, categories]);

  return { totals, matrix };
}
