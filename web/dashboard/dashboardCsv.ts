// The dashboard's CSV table: one line per member and period, built from what
// the stores hold. Pure; `exportDashboardCsv` feeds it the stores.
import { memberCapacityPercent } from '../rules/capacity';
import type { AllocationCategory, Department, Period, Project } from '../model/types';
import { dashboardMembers } from './dashboardFigures';

export interface DashboardCsvInput {
  departments: readonly Department[];
  periods: readonly Period[];
  categories: readonly AllocationCategory[];
  projects: readonly Project[];
  allocation(memberId: number, periodId: number, categoryId: number): number;
  projectAllocation(memberId: number, periodId: number, projectId: number): number;
  note(memberId: number, periodId: number): string;
}

const NEEDS_QUOTES = /["\n\r,]/;
// A spreadsheet reads a cell that starts with one of these as a formula.
const STARTS_FORMULA = /^[=+\-@\t\r]/;

/**
 * A field as CSV: quoted, with inner quotes doubled, when it holds a quote,
 * comma, LF or CR. A text that a spreadsheet would run as a formula gets a
 * leading apostrophe; numbers are written as they are.
 */
export function csvField(value: string | number): string {
  const text =
    typeof value === 'string' && STARTS_FORMULA.test(value) ? `'${value}` : String(value);
  return NEEDS_QUOTES.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

/**
 * A sum of percentages without binary noise: 0.1 + 0.2 is written 0.3 and
 * 70.1 + 29.9 + 0.1 is not a hair above 100.1. Ten places keep every value a
 * percentage of this system can carry.
 */
function sumOf(values: readonly number[]): number {
  const sum = values.reduce((total, value) => total + value, 0);
  return Number(sum.toFixed(10));
}

/** The whole CSV text: LF line ends, none after the last line, no byte-order mark. */
export function buildDashboardCsv(input: DashboardCsvInput): string {
  const header = [
    'Member',
    'Role',
    'Team',
    'FTE',
    'Period',
    'Period Start',
    'Period End',
    ...input.categories.map((c) => c.name),
    ...input.projects.map((p) => `Project: ${p.name}`),
    'Total',
    'Over-allocated',
    'Note',
  ];
  const lines: (string | number)[][] = [header];
  for (const member of dashboardMembers(input.departments)) {
    const capacity = memberCapacityPercent(member.fte);
    for (const period of input.periods) {
      const percentages = input.categories.map((c) => input.allocation(member.id, period.id, c.id));
      const total = sumOf(percentages);
      lines.push([
        member.name,
        member.role ?? '',
        member.teamName,
        member.fte,
        period.name,
        period.start_date,
        period.end_date,
        ...percentages,
        ...input.projects.map((p) => input.projectAllocation(member.id, period.id, p.id)),
        total,
        total > capacity ? 'YES' : '',
        input.note(member.id, period.id),
      ]);
    }
  }
  return lines.map((fields) => fields.map(csvField).join(',')).join('\n');
}

/** "capacity-plan-" and the planner's name, unchanged, with the extension. */
export function dashboardDownloadName(plannerName: string, extension: 'csv' | 'pdf'): string {
  return `capacity-plan-${plannerName}.${extension}`;
}
