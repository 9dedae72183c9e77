import { describeCalendarRulesIn } from './calendarCases';

describeCalendarRulesIn({
  zone: 'Pacific/Auckland',
  januaryOffset: -780,
  localDayOfLateJune30Utc: '2026-07-01',
});
