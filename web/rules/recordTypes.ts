// The few record fields the rules read, until the data layer's record types
// are available to import.

export type ViewType = 'sprint' | 'weekly' | 'monthly';

export interface PeriodRecord {
  id: number;
  planner_id: number;
  name: string;
  start_date: string;
  end_date: string;
  sort_order: number;
  note: string;
}

export interface AllocationCategoryRecord {
  id: number;
  name: string;
  kind: string | null;
}

export interface TimeOffRecord {
  member_id: number;
  start_date: string;
  end_date: string;
}

export interface PublicHolidayRecord {
  date: string;
}
