import { describeCalendarRulesIn } from './calendarCases';

// Until 2019 its daylight-saving time began at midnight, so some local midnights do not exist.
describeCalendarRulesIn({
  zone: 'America/Sao_Paulo',
  januaryOffset: 180,
  localDayOfLateJune30Utc: '2026-06-30',
});
