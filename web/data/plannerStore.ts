// The list of planners and the active one.
import { create } from 'zustand';
import { reportError } from './errors';
import {
  dbDeletePlanner,
  dbGetPlanner,
  dbInsertPlanner,
  dbListPlanners,
  dbSavePlannerSettings,
  dbSetPlannerAutoFillDefault,
  type PlannerSettings,
} from './planners';
import { dbGetSetting, persistSetting } from './settings';
import type { Planner, ViewType } from '../model/types';
import { plannerTexts } from '../texts/shell';

export const ACTIVE_PLANNER_SETTING = 'active_planner_id';

export interface PlannerStoreState {
  planners: Planner[];
  activePlannerId: number | null;
  loading: boolean;
  loadPlanners(): Promise<void>;
  setActivePlanner(plannerId: number | null): void;
  createPlanner(
    name: string,
    viewType: ViewType,
    sprintLengthDays: number,
    startDate: string,
    autoFillDefault?: 0 | 1,
  ): Promise<number>;
  /**
   * Stores the settings, then shows them. `store` replaces the write when the
   * same transaction does more (replacing the planner's periods); it must
   * store all of `settings` or, rejecting, nothing.
   */
  updatePlanner(
    plannerId: number,
    settings: PlannerSettings,
    store?: (settings: PlannerSettings) => Promise<void>,
  ): Promise<void>;
  updateAutoFillDefault(plannerId: number, on: boolean): Promise<void>;
  deletePlanner(plannerId: number): Promise<void>;
  getActivePlanner(): Planner | undefined;
}

async function savedPlannerId(): Promise<number | null> {
  try {
    const value = await dbGetSetting(ACTIVE_PLANNER_SETTING);
    if (value === null || value.trim() === '') return null;
    const id = Number(value);
    return Number.isFinite(id) ? id : null;
  } catch {
    return null; // a failed read counts as no saved value
  }
}

export const usePlannerStore = create<PlannerStoreState>()((set, get) => ({
  planners: [],
  activePlannerId: null,
  loading: false,

  async loadPlanners() {
    set({ loading: true });
    try {
      const planners = await dbListPlanners();
      set({ planners });
      if (planners.length > 0 && get().activePlannerId === null) {
        const saved = await savedPlannerId();
        const chosen = planners.find((p) => p.id === saved) ?? planners[0];
        // The list may have been replaced while the setting was read.
        if (get().activePlannerId === null) set({ activePlannerId: chosen.id });
      }
    } catch (error) {
      reportError(plannerTexts.loadFailed, error);
    } finally {
      set({ loading: false });
    }
  },

  setActivePlanner(plannerId) {
    set({ activePlannerId: plannerId });
    if (plannerId !== null) persistSetting(ACTIVE_PLANNER_SETTING, String(plannerId));
  },

  async createPlanner(name, viewType, sprintLengthDays, startDate, autoFillDefault = 1) {
    const id = await dbInsertPlanner(name, viewType, sprintLengthDays, startDate, autoFillDefault);
    const planner = await dbGetPlanner(id);
    if (planner) set((s) => ({ planners: [planner, ...s.planners], activePlannerId: id }));
    return id;
  },

  async updatePlanner(
    plannerId,
    settings,
    store = (s: PlannerSettings) => dbSavePlannerSettings(plannerId, s, null),
  ) {
    await store(settings);
    const { name, viewType, sprintLengthDays, startDate, autoFillDefault } = settings;
    set((s) => ({
      planners: s.planners.map((p) =>
        p.id === plannerId
          ? {
              ...p,
              name,
              view_type: viewType,
              sprint_length_days: sprintLengthDays,
              start_date: startDate,
              auto_fill_default: autoFillDefault ?? p.auto_fill_default,
            }
          : p,
      ),
    }));
  },

  async updateAutoFillDefault(plannerId, on) {
    const flag = on ? 1 : 0;
    await dbSetPlannerAutoFillDefault(plannerId, flag);
    set((s) => ({
      planners: s.planners.map((p) => (p.id === plannerId ? { ...p, auto_fill_default: flag } : p)),
    }));
  },

  async deletePlanner(plannerId) {
    await dbDeletePlanner(plannerId);
    set((s) => {
      const planners = s.planners.filter((p) => p.id !== plannerId);
      const activePlannerId =
        s.activePlannerId === plannerId ? (planners[0]?.id ?? null) : s.activePlannerId;
      return { planners, activePlannerId };
    });
  },

  getActivePlanner() {
    const { planners, activePlannerId } = get();
    return planners.find((p) => p.id === activePlannerId);
  },
}));

/** Whether the planner is still the one all views show. */
export function isActivePlanner(plannerId: number): boolean {
  return usePlannerStore.getState().activePlannerId === plannerId;
}
