// The active planner's projects and the map of project allocations, which
// split a member's "Project Work" percentage of a period across projects.
import { create } from 'zustand';
import { errorToast, reportError } from './errors';
import { projectAllocationKey } from '../model/keys';
import { CellMap, percentageValue, withChanges } from '../model/cellMap';
import { KeyedWrites } from './keyedWrites';
import { writeOptimistically } from './optimisticWrite';
import { PlannerLoads, readInTurn } from './plannerLoads';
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
import type { Project, ProjectAllocationMap } from '../model/types';
import { projectStoreTexts as texts } from '../texts/projects';

export interface ProjectStoreState {
  projects: Project[];
  projectAllocations: ProjectAllocationMap;
  /** `reached`: see `readInTurn`; the load chain's reads go out before their turn. */
  load(plannerId: number, reached?: Promise<boolean>): Promise<void>;
  /**
   * True, with an error toast, when another held project has the name: the
   * planner file refers to projects by name.
   */
  refusesProjectName(name: string, projectId?: number): boolean;
  /** True when stored; false when the name was refused or the write failed. */
  createProject(
    plannerId: number,
    name: string,
    color: string,
    targetFte: number | null,
    startDate: string | null,
    endDate: string | null,
  ): Promise<boolean>;
  /** True when stored; false when the name was refused or the write failed. */
  updateProject(
    projectId: number,
    name: string,
    color: string,
    targetFte: number | null,
    startDate: string | null,
    endDate: string | null,
  ): Promise<boolean>;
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

/**
 * A name another project already has, letter case aside; the edited project
 * keeping its own name is never refused.
 */
function isDuplicateName(projects: readonly Project[], name: string, projectId?: number): boolean {
  const own = projects.find((p) => p.id === projectId);
  if (own !== undefined && own.name === name) return false;
  const wanted = name.toLowerCase();
  return projects.some((p) => p.id !== projectId && p.name.toLowerCase() === wanted);
}

/**
 * The planner whose values `projectAllocations` holds: the one of the last
 * load stored. A load must not take values from another planner's map.
 */
let shownPlannerId: number | null = null;

function projectIdOfKey(key: string): number {
  return Number(key.slice(key.lastIndexOf('-') + 1));
}

export const useProjectStore = create<ProjectStoreState>()((set, get) => ({
  projects: [],
  projectAllocations: CellMap.empty<number>(),

  async load(plannerId, reached) {
    const call = loads.start();
    // Writes of this planner made before the map showed another planner have
    // left the screen; read what they stored instead.
    if (shownPlannerId !== plannerId) await projectWrites.settled(plannerId);
    const mark = projectWrites.mark();
    try {
      const read = await readInTurn(
        Promise.all([dbListProjects(plannerId), dbListProjectAllocations(plannerId)]),
        reached,
      );
      if (!read) return;
      const [projects, rows] = read.value;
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
      shownPlannerId = plannerId;
      set({ projects, projectAllocations });
    } catch (error) {
      reportError(texts.loadFailed, error);
    } finally {
      projectWrites.release(mark);
    }
  },

  refusesProjectName(name, projectId) {
    if (!isDuplicateName(get().projects, name, projectId)) return false;
    errorToast(texts.nameTaken(name), {
      description: texts.nameTakenWhy,
    });
    return true;
  },

  async createProject(plannerId, name, color, targetFte, startDate, endDate) {
    if (get().refusesProjectName(name)) return false;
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
      if (!isActivePlanner(plannerId)) return true;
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
      return true;
    } catch (error) {
      reportError(texts.createFailed, error);
      return false;
    }
  },

  async updateProject(projectId, name, color, targetFte, startDate, endDate) {
    if (get().refusesProjectName(name, projectId)) return false;
    try {
      await dbUpdateProject(projectId, name, color, targetFte, startDate, endDate);
      set((s) => ({
        projects: s.projects.map((p) =>
          p.id === projectId
            ? { ...p, name, color, target_fte: targetFte, start_date: startDate, end_date: endDate }
            : p,
        ),
      }));
      return true;
    } catch (error) {
      reportError(texts.updateFailed, error);
      return false;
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
      reportError(texts.deleteFailed, error);
    }
  },

  async setProjectAllocation(memberId, periodId, projectId, percentage) {
    const key = projectAllocationKey(memberId, periodId, projectId);
    await writeOptimistically({
      writes: projectWrites,
      plannerId: usePlannerStore.getState().activePlannerId,
      key,
      value: percentage,
      shownAs: percentageValue,
      none: 0,
      shown: () => get().projectAllocations,
      show: (projectAllocations) => set({ projectAllocations }),
      send: (value) => dbSetProjectAllocation(memberId, periodId, projectId, value),
      read: async () => {
        const stored = percentageValue(await dbGetProjectAllocation(memberId, periodId, projectId));
        return new Map(stored === undefined ? [] : [[key, stored]]);
      },
      failure: texts.saveAllocationFailed,
      replacedFailure: texts.allocationReplaced,
      readFailure: texts.readBackAllocation,
    });
  },

  getProjectAllocation(memberId, periodId, projectId) {
    return get().projectAllocations.get(projectAllocationKey(memberId, periodId, projectId)) ?? 0;
  },
}));
