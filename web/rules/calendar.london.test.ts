import { describeCalendarRulesIn } from './calendarCases';

describeCalendarRulesIn({
  zone: 'Europe/London',
  januaryOffset: 0,
  localDayOfLateJune30Utc: '2026-07-01',
});
