// Leave derived from working days, public holidays and recorded time off.
import { addDays, getDay } from 'date-fns';
import type {
  AllocationCategory,
  AllocationChange,
  Period,
  PublicHoliday,
  TimeOff,
} from '../model/types';
import { formatDay, tryParseDay } from './periods';

/** One derived Leave value: a whole percentage from 0 to 100. */
export interface LeaveEntry {
  memberId: number;
  periodId: number;
  percentage: number;
}

/**
 * The Monday-to-Friday days of an inclusive range as "yyyy-MM-dd" texts in
 * calendar order; empty when the end is before the start or a date cannot be read.
 */
export function workingDays(startDate: string, endDate: string): string[] {
  const start = tryParseDay(startDate);
  const end = tryParseDay(endDate);
  if (!start || !end) return [];
  const last = formatDay(end);
  const days: string[] = [];
  for (let day = start, text = formatDay(day); text <= last;) {
    const weekday = getDay(day);
    if (weekday !== 0 && weekday !== 6) days.push(text);
    day = addDays(day, 1);
    text = formatDay(day);
  }
  return days;
}

type LeavePeriod = Pick<Period, 'id' | 'start_date' | 'end_date'>;
type LeaveTimeOff = Pick<TimeOff, 'member_id' | 'start_date' | 'end_date'>;

/**
 * Leave percentages period by period and, within a period, member by member
 * in the given orders. A member with time off (of any type) or in `forced`
 * gets an entry for every period with working days, 0 included; any other
 * member only where the period's holidays give more than 0.
 */
export function computeLeave(
  periods: readonly LeavePeriod[],
  memberIds: readonly number[],
  timeOff: readonly LeaveTimeOff[],
  holidays: readonly Pick<PublicHoliday, 'date'>[],
  forced: ReadonlySet<number> = new Set(),
): LeaveEntry[] {
  const holidayDates = new Set(holidays.map((holiday) => holiday.date));
  const timeOffByMember = new Map<number, LeaveTimeOff[]>();
  for (const record of timeOff) {
    const records = timeOffByMember.get(record.member_id);
    if (records) records.push(record);
    else timeOffByMember.set(record.member_id, [record]);
  }

  const entries: LeaveEntry[] = [];
  for (const period of periods) {
    const days = workingDays(period.start_date, period.end_date);
    if (days.length === 0) continue;
    const holidayCount = days.filter((day) => holidayDates.has(day)).length;
    for (const memberId of memberIds) {
      const records = timeOffByMember.get(memberId) ?? [];
      const included = records.length > 0 || forced.has(memberId);
      const daysOff =
        records.length === 0
          ? holidayCount
          : days.filter(
              (day) =>
                holidayDates.has(day) ||
                records.some((record) => record.start_date <= day && day <= record.end_date),
            ).length;
      // Divide first, then scale: 23 of 40 lies just below 57.5 and gives 57.
      const percentage = Math.min(100, Math.round((daysOff / days.length) * 100));
      if (included || percentage > 0) {
        entries.push({ memberId, periodId: period.id, percentage });
      }
    }
  }
  return entries;
}

/** The category that receives derived leave: the first named "leave" in any letter case. */
export function findLeaveCategory(
  categories: readonly AllocationCategory[],
): AllocationCategory | undefined {
  return categories.find((category) => category.name.toLowerCase() === 'leave');
}

/**
 * The derived entries that differ from the stored Leave (0 where none is
 * stored), as changes of the Leave category in entry order.
 */
export function leaveChanges(
  entries: readonly LeaveEntry[],
  leaveCategoryId: number,
  storedLeave: (memberId: number, periodId: number) => number,
): AllocationChange[] {
  return entries
    .filter((e) => e.percentage !== storedLeave(e.memberId, e.periodId))
    .map((e) => ({
      memberId: e.memberId,
      periodId: e.periodId,
      categoryId: leaveCategoryId,
      percentage: e.percentage,
    }));
}
