// Every text of the absences feature: the page, its three dialogs, the
// delete confirmations, the dates as the page writes them, and the absence
// store's and the Leave recalculation's toasts.
import { format } from 'date-fns';
import type { PublicHoliday, TimeOff } from '../model/types';
import { tryParseDay } from '../rules/periods';
import { plural } from '../rules/plural';

/** The absences page. */
export const absencesPageTexts = {
  title: 'Absences',
  timeOff: 'Time Off',
  addTimeOff: 'Add Time Off',
  holidays: 'Public Holidays',
  importHolidays: 'Import Holidays',
  addHoliday: 'Add Holiday',
  deleteTimeOffTitle: 'Delete Time Off',
  deleteHolidayTitle: 'Delete Public Holiday',
  intro:
    'Leave allocations in the planner are calculated from these records: working days are ' +
    'Mon–Fri, public holidays count for everyone, and personal time off counts for its member. ' +
    'Members with recorded time off have their Leave managed automatically.',
  noTimeOff:
    "No time off recorded. Add holidays, sick leave, or other absences and the planner's " +
    'Leave column fills itself in.',
  noHolidays:
    "No public holidays yet. Add your country's bank holidays so every member's " +
    'capacity reflects them.',
  deleteTimeOff: (member: string) => `Delete time off for ${member}`,
  deleteHoliday: (holiday: string) => `Delete ${holiday}`,
  oneHolidayPerDay: 'A planner keeps one public holiday per day.',
  deleteConfirm: 'Delete',
} as const;

/** The dialog that adds a public holiday. */
export const holidayDialogTexts = {
  title: 'Add Public Holiday',
  description: 'Public holidays count as Leave for every member in this planner.',
  confirm: 'Add Holiday',
  date: 'Date',
  name: 'Name',
  namePlaceholder: 'e.g. Spring Bank Holiday',
} as const;

/** The dialog that imports a country's public holidays. */
export const holidayImportDialogTexts = {
  title: 'Import Public Holidays',
  description:
    "Dates are computed from each country's standard rules. Regional variations (e.g. Scotland, US state holidays) are not included \u2014 verify against official sources.",
  country: 'Country',
  year: 'Year',
  preview: 'Holidays to add',
  /** The preview's scrolling area, a tab stop of its own. */
  previewArea: 'Preview',
} as const;

/** The dialog that adds time off. */
export const timeOffDialogTexts = {
  title: 'Add Time Off',
  confirm: 'Add Time Off',
  description:
    "The member's Leave allocation is recalculated automatically for every period this absence touches.",
  member: 'Member',
  memberPlaceholder: 'Select member...',
  firstDay: 'First day',
  lastDay: 'Last day',
  type: 'Type',
  note: 'Note (optional)',
  notePlaceholder: 'e.g. Annual leave, conference...',
} as const;

/** A "yyyy-MM-dd" day as "Mon 6 Jan 2025"; text that names no day shows as it stands. */
export function formatAbsenceDate(day: string): string {
  const date = tryParseDay(day);
  return date ? format(date, 'EEE d MMM yyyy') : day;
}

/** A "yyyy-MM-dd" day as "Fri 25 Dec", for the import preview. */
export function formatHolidayPreviewDate(day: string): string {
  const date = tryParseDay(day);
  return date ? format(date, 'EEE d MMM') : day;
}

/** The first day, and " – " and the last day when they differ. */
export function absenceRange(startDate: string, endDate: string): string {
  const first = formatAbsenceDate(startDate);
  return startDate === endDate ? first : `${first} – ${formatAbsenceDate(endDate)}`;
}

export function timeOffDeleteDescription(
  memberName: string,
  timeOff: Pick<TimeOff, 'start_date' | 'end_date'>,
): string {
  return `Delete ${memberName}'s time off (${absenceRange(timeOff.start_date, timeOff.end_date)})? Their Leave allocation will be recalculated.`;
}

export function holidayDeleteDescription(holiday: { name: string; date: string }): string {
  return `Delete "${holiday.name}" (${formatAbsenceDate(holiday.date)})? Everyone's Leave allocation will be recalculated.`;
}

/** Why a holiday cannot be added on a day that has one. */
export function holidayTakenText(holiday: Pick<PublicHoliday, 'date' | 'name'>): string {
  return `There is already a public holiday on ${formatAbsenceDate(holiday.date)}: "${holiday.name}"`;
}

export const UNKNOWN_MEMBER = 'Unknown member';

/** "Add 1 Holiday", "Add 11 Holidays". */
export function importButtonLabel(count: number): string {
  return `Add ${plural(count, 'Holiday')}`;
}

/** The absence store's toasts and failure titles, and the Leave recalculation's. */
export const absenceStoreTexts = {
  loadFailed: 'Failed to load absences',
  addTimeOffFailed: 'Failed to add time off',
  removeTimeOffFailed: 'Failed to remove time off',
  addHolidayFailed: 'Failed to add holiday',
  importHolidaysFailed: 'Failed to import holidays',
  removeHolidayFailed: 'Failed to remove holiday',
  added: (count: number) => `Added ${plural(count, 'holiday')}`,
  skipped: (count: number) => `${count} already existed and were skipped`,
  leaveRecalculated: (count: number) => `Leave recalculated for ${plural(count, 'member')}`,
  leaveFailed: 'Failed to recalculate Leave',
} as const;
