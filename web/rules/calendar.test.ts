import { describeCalendarRules } from './calendarCases';

// The zone the suite was started in; the other files pin zones of their own.
describeCalendarRules();
