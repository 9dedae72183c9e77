import { describe, expect, it } from 'vitest';
import { assemblePlannerFile, plannerFileText, type PlannerExportRows } from './plannerExport';

const at = '2026-01-01 00:00:00';

function rows(): PlannerExportRows {
  return {
    planner: {
      id: 7,
      name: 'Q1: "Core"/Web',
      view_type: 'weekly',
      sprint_length_days: 14,
      start_date: '2026-01-05',
      created_at: at,
      updated_at: at,
      auto_fill_default: 0,
    },
    departments: [
      { id: 1, planner_id: 7, name: 'Eng', sort_order: 0, created_at: at },
      { id: 2, planner_id: 7, name: 'Empty', sort_order: 3, created_at: at },
    ],
    teams: [
      { id: 5, department_id: 1, name: 'A/B', color: '#ec4899', sort_order: 2, created_at: at },
    ],
    members: [
      {
        id: 9,
        team_id: 5,
        name: 'Ada',
        role: '',
        avatar_url: '',
        fte: 0.8,
        sort_order: 1,
        created_at: at,
        auto_fill_periods: 1,
      },
    ],
    skills: [
      { id: 3, name: 'Go', category: 'Backend', color: '#10b981', created_at: at, category_id: 1 },
    ],
    memberSkills: [{ id: 1, member_id: 9, skill_id: 3, proficiency: 4 }],
    periods: [
      {
        id: 20,
        planner_id: 7,
        name: 'W1 2026',
        start_date: '2026-01-05',
        end_date: '2026-01-11',
        sort_order: 0,
        note: 'kick-off',
      },
    ],
    categories: [
      { id: 1, name: 'BAU', color: '#6366f1', is_default: 1, sort_order: 0, kind: 'overhead' },
    ],
    allocations: [{ member_id: 9, period_id: 20, category_id: 1, percentage: 50 }],
    timeOff: [
      {
        id: 4,
        member_id: 9,
        start_date: '2026-01-06',
        end_date: '2026-01-06',
        type: 'sick',
        note: '',
        created_at: at,
      },
    ],
    holidays: [{ id: 1, planner_id: 7, date: '2026-01-01', name: 'New Year' }],
    projects: [
      {
        id: 6,
        planner_id: 7,
        name: 'Apollo',
        color: '#3b82f6',
        target_fte: null,
        start_date: null,
        end_date: '2026-03-31',
        sort_order: 0,
        created_at: at,
      },
    ],
    projectAllocations: [{ id: 1, member_id: 9, period_id: 20, project_id: 6, percentage: 25 }],
    cellNotes: [{ member_id: 9, period_id: 20, note: 'on call' }],
  };
}

const expectedText = `{
  "format": "brenvale",
  "version": 1,
  "exportedAt": "2026-01-31T14:05:09.123Z",
  "planner": {
    "name": "Q1: \\"Core\\"/Web",
    "view_type": "weekly",
    "sprint_length_days": 14,
    "start_date": "2026-01-05",
    "departments": [
      {
        "_ref": "dept:Eng",
        "name": "Eng",
        "sort_order": 0,
        "teams": [
          {
            "_ref": "team:Eng/A/B",
            "name": "A/B",
            "color": "#ec4899",
            "sort_order": 2,
            "members": [
              {
                "_ref": "member:Eng/A/B/Ada",
                "name": "Ada",
                "role": "",
                "avatar_url": "",
                "fte": 0.8,
                "sort_order": 1,
                "skills": [
                  {
                    "skill_ref": "skill:Go",
                    "proficiency": 4
                  }
                ],
                "allocations": [
                  {
                    "period_ref": "period:W1 2026",
                    "category_ref": "cat:BAU",
                    "percentage": 50
                  }
                ],
                "time_off": [
                  {
                    "start_date": "2026-01-06",
                    "end_date": "2026-01-06",
                    "type": "sick",
                    "note": ""
                  }
                ],
                "project_allocations": [
                  {
                    "project_ref": "project:Apollo",
                    "period_ref": "period:W1 2026",
                    "percentage": 25
                  }
                ],
                "cell_notes": [
                  {
                    "period_ref": "period:W1 2026",
                    "note": "on call"
                  }
                ]
              }
            ]
          }
        ]
      },
      {
        "_ref": "dept:Empty",
        "name": "Empty",
        "sort_order": 3,
        "teams": []
      }
    ],
    "skills": [
      {
        "_ref": "skill:Go",
        "name": "Go",
        "category": "Backend",
        "color": "#10b981"
      }
    ],
    "periods": [
      {
        "_ref": "period:W1 2026",
        "name": "W1 2026",
        "start_date": "2026-01-05",
        "end_date": "2026-01-11",
        "sort_order": 0,
        "note": "kick-off"
      }
    ],
    "allocation_categories": [
      {
        "_ref": "cat:BAU",
        "name": "BAU",
        "color": "#6366f1",
        "sort_order": 0,
        "kind": "overhead"
      }
    ],
    "public_holidays": [
      {
        "date": "2026-01-01",
        "name": "New Year"
      }
    ],
    "projects": [
      {
        "_ref": "project:Apollo",
        "name": "Apollo",
        "color": "#3b82f6",
        "target_fte": null,
        "start_date": null,
        "end_date": "2026-03-31",
        "sort_order": 0
      }
    ]
  }
}`;

describe('the planner file text', () => {
  it('carries names in place of ids, in the fixed key order, two-space layout, no final newline', () => {
    const file = assemblePlannerFile(rows(), new Date(Date.UTC(2026, 0, 31, 14, 5, 9, 123)));
    expect(plannerFileText(file)).toBe(expectedText);
  });

  it('exports a planner without organisation, periods or projects as empty lists', () => {
    const empty: PlannerExportRows = {
      ...rows(),
      departments: [],
      teams: [],
      members: [],
      skills: [],
      memberSkills: [],
      periods: [],
      allocations: [],
      timeOff: [],
      holidays: [],
      projects: [],
      projectAllocations: [],
      cellNotes: [],
    };
    const { planner } = assemblePlannerFile(empty, new Date(0));
    expect(planner).toMatchObject({
      departments: [],
      skills: [],
      periods: [],
      public_holidays: [],
      projects: [],
    });
    expect(planner.allocation_categories).toHaveLength(1);
  });
});
