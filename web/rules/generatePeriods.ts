// A planner's initial periods. Kept in a module of its own so the planner
// dialog's save path can load it on demand.
import { addDays, addMonths, addWeeks, startOfMonth } from 'date-fns';
import type { NextPeriod } from '../model/types';
import { checkSprintLength, monthPeriod, parseDay, sprintPeriod, weekPeriod } from './periods';

/**
 * `count` periods in time order from the start date: sprints of the given
 * length from the start, the Monday-to-Sunday weeks holding start + k weeks,
 * or the calendar months from the start's month. Throws on an invalid start
 * date, view type or sprint length; nothing partial is returned.
 */
export function generatePeriods(
  startDate: string,
  viewType: string,
  sprintLengthDays: number,
  count = 12,
): NextPeriod[] {
  const start = parseDay(startDate);
  if (!Number.isInteger(count) || count < 0) {
    throw new Error(`Invalid period count ${String(count)}`);
  }
  const periodAt = periodRule(start, viewType, sprintLengthDays);
  return Array.from({ length: count }, (_, k) => periodAt(k));
}

function periodRule(
  start: Date,
  viewType: string,
  sprintLengthDays: number,
): (k: number) => NextPeriod {
  switch (viewType) {
    case 'sprint':
      checkSprintLength(sprintLengthDays);
      return (k) => sprintPeriod(addDays(start, k * sprintLengthDays), sprintLengthDays, k + 1);
    case 'weekly':
      return (k) => weekPeriod(addWeeks(start, k));
    case 'monthly': {
      // From the first of the month, so a start on the 31st never clamps.
      const firstMonth = startOfMonth(start);
      return (k) => monthPeriod(addMonths(firstMonth, k));
    }
    default:
      throw new Error(`Unknown view type "${String(viewType)}"`);
  }
}
