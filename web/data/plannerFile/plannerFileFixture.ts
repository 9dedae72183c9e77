// A small valid planner file for tests: one of each kind of entry.
import type { PlannerFile } from './plannerFileSchema';

export function samplePlannerFile(): PlannerFile {
  return {
    format: 'brenvale',
    version: 1,
    exportedAt: '2026-01-31T14:05:09.123Z',
    planner: {
      name: 'Q1 Plan',
      view_type: 'sprint',
      sprint_length_days: 14,
      start_date: '2026-01-05',
      departments: [
        {
          _ref: 'dept:Engineering',
          name: 'Engineering',
          sort_order: 0,
          teams: [
            {
              _ref: 'team:Engineering/Platform',
              name: 'Platform',
              color: '#6366f1',
              sort_order: 0,
              members: [
                {
                  _ref: 'member:Engineering/Platform/Ada',
                  name: 'Ada',
                  role: 'Lead',
                  avatar_url: '',
                  fte: 1,
                  sort_order: 0,
                  skills: [{ skill_ref: 'skill:Go', proficiency: 4 }],
                  allocations: [
                    { period_ref: 'period:Sprint 1', category_ref: 'cat:BAU', percentage: 50 },
                  ],
                  time_off: [
                    { start_date: '2026-01-06', end_date: '2026-01-07', type: 'sick', note: '' },
                  ],
                  project_allocations: [
                    {
                      project_ref: 'project:Apollo',
                      period_ref: 'period:Sprint 1',
                      percentage: 30,
                    },
                  ],
                  cell_notes: [{ period_ref: 'period:Sprint 1', note: 'on call' }],
                },
              ],
            },
          ],
        },
      ],
      skills: [{ _ref: 'skill:Go', name: 'Go', category: 'Backend', color: '#10b981' }],
      periods: [
        {
          _ref: 'period:Sprint 1',
          name: 'Sprint 1',
          start_date: '2026-01-05',
          end_date: '2026-01-18',
          sort_order: 0,
          note: '',
        },
      ],
      allocation_categories: [
        { _ref: 'cat:BAU', name: 'BAU', color: '#6366f1', sort_order: 0, kind: 'overhead' },
      ],
      public_holidays: [{ date: '2026-01-01', name: "New Year's Day" }],
      projects: [
        {
          _ref: 'project:Apollo',
          name: 'Apollo',
          color: '#ec4899',
          target_fte: 1.5,
          start_date: null,
          end_date: null,
          sort_order: 0,
        },
      ],
    },
  };
}
