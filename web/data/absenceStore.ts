// The time off of the active planner's members and its public holidays. Each
// change is stored, the lists are reloaded, and Leave is derived again.
import { toast } from 'sonner';
import { create } from 'zustand';
import {
  dbDeletePublicHoliday,
  dbDeleteTimeOff,
  dbImportPublicHolidays,
  dbInsertPublicHoliday,
  dbInsertTimeOff,
  dbListPlannerMemberIds,
  dbListPublicHolidays,
  dbListTimeOff,
} from './absences';
import { reportError } from './errors';
import { applyLeave } from './leaveDerivation';
import { PlannerLoads, readInTurn } from './plannerLoads';
import type {
  ApplyLeaveOptions,
  HolidayEntry,
  PublicHoliday,
  TimeOff,
  TimeOffType,
} from '../model/types';
import { absenceStoreTexts as texts } from '../texts/absences';

export interface AbsenceStoreState {
  timeOff: TimeOff[];
  holidays: PublicHoliday[];
  loading: boolean;
  /** `reached`: see `readInTurn`; the load chain's reads go out before their turn. */
  load(plannerId: number, reached?: Promise<boolean>): Promise<void>;
  addTimeOff(
    plannerId: number,
    memberId: number,
    startDate: string,
    endDate: string,
    type: TimeOffType,
    note: string,
  ): Promise<void>;
  removeTimeOff(plannerId: number, timeOffId: number): Promise<void>;
  /** Whether the holiday was stored; a failure is reported. */
  addHoliday(plannerId: number, date: string, name: string): Promise<boolean>;
  importHolidays(plannerId: number, holidays: readonly HolidayEntry[]): Promise<void>;
  removeHoliday(plannerId: number, holidayId: number): Promise<void>;
  applyLeave(plannerId: number, options?: ApplyLeaveOptions): Promise<void>;
}

const loads = new PlannerLoads();

export const useAbsenceStore = create<AbsenceStoreState>()((set, get) => {
  /** Runs an action's steps; its own message covers what load and applyLeave do not report. */
  const step = async (title: string, steps: () => Promise<void>) => {
    try {
      await steps();
    } catch (error) {
      reportError(title, error);
    }
  };

  return {
    timeOff: [],
    holidays: [],
    loading: false,

    async load(plannerId, reached) {
      const call = loads.start();
      set({ loading: true });
      try {
        const read = await readInTurn(
          Promise.all([dbListTimeOff(plannerId), dbListPublicHolidays(plannerId)]),
          reached,
        );
        if (!read) return;
        const [timeOff, holidays] = read.value;
        if (loads.mayStore(call, plannerId)) set({ timeOff, holidays });
      } catch (error) {
        reportError(texts.loadFailed, error);
      } finally {
        if (loads.isNewest(call)) set({ loading: false });
      }
    },

    addTimeOff(plannerId, memberId, startDate, endDate, type, note) {
      return step(texts.addTimeOffFailed, async () => {
        await dbInsertTimeOff(memberId, startDate, endDate, type, note);
        await get().load(plannerId);
        await get().applyLeave(plannerId, { announce: true });
      });
    },

    removeTimeOff(plannerId, timeOffId) {
      return step(texts.removeTimeOffFailed, async () => {
        const memberId = get().timeOff.find((t) => t.id === timeOffId)?.member_id;
        await dbDeleteTimeOff(timeOffId);
        await get().load(plannerId);
        await get().applyLeave(
          plannerId,
          memberId === undefined
            ? { announce: true }
            : { announce: true, forceMemberIds: [memberId] },
        );
      });
    },

    async addHoliday(plannerId, date, name) {
      try {
        await dbInsertPublicHoliday(plannerId, date, name);
      } catch (error) {
        reportError(texts.addHolidayFailed, error);
        return false;
      }
      await step(texts.addHolidayFailed, async () => {
        await get().load(plannerId);
        await get().applyLeave(plannerId, { announce: true });
      });
      return true;
    },

    importHolidays(plannerId, holidays) {
      return step(texts.importHolidaysFailed, async () => {
        const inserted = await dbImportPublicHolidays(plannerId, holidays);
        await get().load(plannerId);
        await get().applyLeave(plannerId);
        const skipped = holidays.length - inserted;
        toast.success(
          texts.added(inserted),
          skipped > 0 ? { description: texts.skipped(skipped) } : undefined,
        );
      });
    },

    removeHoliday(plannerId, holidayId) {
      return step(texts.removeHolidayFailed, async () => {
        await dbDeletePublicHoliday(holidayId);
        await get().load(plannerId);
        const memberIds = await dbListPlannerMemberIds(plannerId);
        await get().applyLeave(plannerId, { announce: true, forceMemberIds: memberIds });
      });
    },

    applyLeave(plannerId, options) {
      return applyLeave(plannerId, options);
    },
  };
});
