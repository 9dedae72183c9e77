// The active planner's projects and the map of project allocations, which
// split a member's "Project Work" percentage of a period across projects.
import { create } from 'zustand';
import { reportError } from './errors';
import { revertAndReadBack } from './failedWrites';
import { projectAllocationKey } from './keys';
import { CellMap, percentageValue, withChanges } from './cellMap';
import { KeyedWrites } from './keyedWrites';
import { PlannerLoads } from './plannerLoads';
import { isActivePlanner, usePlannerStore } from './plannerStore';
import {
  dbDeleteProject,
  dbGetProjectAllocation,
  dbInsertProject,
  dbListProjectAllocations,
  dbListProjects,
  dbSetProjectAllocation,
  dbUpdateProject,
} from './projects';
import type { Project, ProjectAllocationMap } from './types';

export interface ProjectStoreState {
  projects: Project[];
  projectAllocations: ProjectAllocationMap;
  load(plannerId: number): Promise<void>;
  createProject(
    plannerId: number,
    name: string,
    color: string,
    targetFte: number | null,
    startDate: string | null,
    endDate: string | null,
  ): Promise<void>;
  updateProject(
    projectId: number,
    name: string,
    color: string,
    targetFte: number | null,
    startDate: string | null,
    endDate: string | null,
  ): Promise<void>;
  deleteProject(projectId: number): Promise<void>;
  setProjectAllocation(
    memberId: number,
    periodId: number,
    projectId: number,
    percentage: number,
  ): Promise<void>;
  getProjectAllocation(memberId: number, periodId: number, projectId: number): number;
}

const projectWrites = new KeyedWrites();

const loads = new PlannerLoads();

function projectIdOfKey(key: string): number {
  return Number(key.slice(key.lastIndexOf('-') + 1));
}

export const useProjectStore = create<ProjectStoreState>()((set, get) => ({
  projects: [],
  projectAllocations: CellMap.empty<number>(),

  async load(plannerId) {
    const call = loads.start();
    const mark = projectWrites.mark();
    try {
      const [projects, rows] = await Promise.all([
        dbListProjects(plannerId),
        dbListProjectAllocations(plannerId),
      ]);
      if (!loads.mayStore(call, plannerId)) return;
      const shown = get().projectAllocations;
      const projectAllocations = CellMap.from(
        rows.map(
          (row) =>
            [
              projectAllocationKey(row.member_id, row.period_id, row.project_id),
              row.percentage,
            ] as const,
        ),
      ).with(
        projectWrites
          .changedSince(mark, plannerId)
          .map((key) => [key, percentageValue(shown.get(key))] as const),
      );
      set({ projects, projectAllocations });
    } catch (error) {
      reportError('Failed to load projects', error);
    } finally {
      projectWrites.release(mark);
    }
  },

  async createProject(plannerId, name, color, targetFte, startDate, endDate) {
    try {
      const sortOrder = get().projects.length;
      const id = await dbInsertProject(
        plannerId,
        name,
        color,
        targetFte,
        startDate,
        endDate,
        sortOrder,
      );
      if (!isActivePlanner(plannerId)) return;
      const project: Project = {
        id,
        planner_id: plannerId,
        name,
        color,
        target_fte: targetFte,
        start_date: startDate,
        end_date: endDate,
        sort_order: sortOrder,
        created_at: new Date().toISOString(),
      };
      set((s) => ({ projects: [...s.projects, project] }));
    } catch (error) {
      reportError('Failed to create project', error);
    }
  },

  async updateProject(projectId, name, color, targetFte, startDate, endDate) {
    try {
      await dbUpdateProject(projectId, name, color, targetFte, startDate, endDate);
      set((s) => ({
        projects: s.projects.map((p) =>
          p.id === projectId
            ? { ...p, name, color, target_fte: targetFte, start_date: startDate, end_date: endDate }
            : p,
        ),
      }));
    } catch (error) {
      reportError('Failed to update project', error);
    }
  },

  async deleteProject(projectId) {
    try {
      // Earlier writes of the project's allocations land before it goes.
      await projectWrites.exclusive(() => dbDeleteProject(projectId));
      set((s) => {
        const gone = [...s.projectAllocations.keys()].filter(
          (k) => projectIdOfKey(k) === projectId,
        );
        const projectAllocations = withChanges(
          s.projectAllocations,
          gone.map((key) => [key, undefined] as const),
        );
        return { projects: s.projects.filter((p) => p.id !== projectId), projectAllocations };
      });
    } catch (error) {
      reportError('Failed to delete project', error);
    }
  },

  async setProjectAllocation(memberId, periodId, projectId, percentage) {
    const plannerId = usePlannerStore.getState().activePlannerId;
    const key = projectAllocationKey(memberId, periodId, projectId);
    const previous = get().projectAllocations;
    set({ projectAllocations: withChanges(previous, [[key, percentageValue(percentage)]]) });

    const outcome = await projectWrites.write(
      key,
      percentage,
      previous.get(key) ?? 0,
      (value) => dbSetProjectAllocation(memberId, periodId, projectId, value),
      plannerId,
    );
    if (outcome.ok) return;
    if (outcome.superseded) {
      console.error('Failed to save project allocation (a later value follows):', outcome.error);
      return;
    }
    reportError('Failed to save project allocation — change reverted', outcome.error);
    await revertAndReadBack({
      writes: projectWrites,
      plannerId,
      shown: () => get().projectAllocations,
      show: (projectAllocations) => set({ projectAllocations }),
      entries: [
        {
          key,
          failed: percentageValue(outcome.value),
          previous: percentageValue(outcome.previous),
        },
      ],
      read: async () => {
        const stored = percentageValue(await dbGetProjectAllocation(memberId, periodId, projectId));
        return new Map(stored === undefined ? [] : [[key, stored]]);
      },
      readFailure: 'Failed to read back project allocation:',
    });
  },

  getProjectAllocation(memberId, periodId, projectId) {
    return get().projectAllocations.get(projectAllocationKey(memberId, periodId, projectId)) ?? 0;
  },
}));

export const ProjectStore = useProjectStore;
