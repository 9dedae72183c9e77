// Every text of the dashboard: its header and empty state, the stat cards,
// the charts' section titles, names and legends, and the exports' toasts.
// The CSV's column names stay with the CSV (dashboardCsv.ts), the chart
// series names with the figures that key on them (dashboardFigures.ts).

/** The page's header and empty state. */
export const dashboardPageTexts = {
  title: 'Dashboard',
  csv: 'CSV',
  pdf: 'PDF',
  exporting: 'Exporting...',
  plannerFile: '.brvx',
  emptyTitle: 'No Data Yet',
  emptyDescription:
    'Add team members, set allocations, and assign skills to see dashboard visualizations.',
} as const;

/** The stat cards above the charts. */
export const dashboardCardTexts = {
  totalMembers: 'Total Members',
  totalFte: 'Total FTE',
  departments: 'Departments',
  periods: 'Periods',
  freeFte: (period: string) => `Free FTE · ${period}`,
} as const;

/** The charts: section titles, the names a screen reader hears, legends. */
export const dashboardChartTexts = {
  effectiveCapacity: 'Effective Capacity by Period (FTE)',
  effectiveCapacityKey:
    'Delivery = Project Work & R&D · Overhead = BAU, ceremonies, training · Absence = Leave · Free = unallocated headroom',
  effectiveCapacityLabel: 'Effective capacity by period',
  teamCapacity: 'Team capacity',
  allocationBreakdown: 'Allocation Breakdown by Period',
  allocationBreakdownLabel: 'Allocation breakdown by period',
  projectAllocation: 'Project Allocation by Period (FTE)',
  projectAllocationLabel: 'Project allocation by period',
  utilisation: 'Team Utilization Over Time',
  averageUtilisation: 'Avg Utilization %',
  skillsCoverage: 'Skills Coverage by Category (% of skill slots filled)',
  skillsCoverageLabel: 'Skills Coverage by Category',
  skillsHeatmap: 'Skills Heatmap (Individual Skills - Team Avg)',
  skillsHeatmapLabel: 'Skills Heatmap',
  legendMore: (count: number) => `+${count} more`,
  targets: (period: string) => `Targets — ${period}`,
  targetFte: (actual: string, target: string) => `${actual} / ${target} FTE`,
} as const;

/** The CSV and PDF exports. */
export const dashboardExportTexts = {
  savedAs: (name: string, folder: string) => `Saved as ${name} in ${folder}`,
  pdfSubtitle: (date: string) => `Dashboard exported on ${date}`,
  noPlanner: 'No planner is active',
  pdfExported: 'PDF exported',
  pdfFailed: 'PDF export failed',
  csvExported: 'CSV exported',
  csvFailed: 'CSV export failed',
} as const;
