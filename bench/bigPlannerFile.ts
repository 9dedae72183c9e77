// The planner file of the 200 x 52 benchmark planner: 4 departments of 5 teams
// of 10 members, 52 sprints of two weeks (the tenth holding today), two or three
// categories filled in every cell, time off for every fourth member, a year of
// public holidays, skills and two projects split over half the members. Its
// Leave is the one derived from the time off and the holidays, as in every
// file the application writes, unless `leave` is "none": a file whose Leave was
// never derived has it written when the planner is first shown.
import type { PlannerFile, PlannerFileMember } from '../web/data/plannerFile/plannerFileSchema';
import { computeLeave } from '../web/rules/leave';
import { addDaysToDay, todayText } from '../web/rules/periods';

export function bigPlannerFile(
  members = 200,
  periods = 52,
  { leave: leaveOfFile = 'derived' }: { leave?: 'derived' | 'none' } = {},
): PlannerFile {
  const start = addDaysToDay(todayText(new Date()), -14 * 10);
  const day = (offset: number) => addDaysToDay(start, offset);
  const periodRefs = Array.from({ length: periods }, (_, i) => `period:Sprint ${i + 1}`);
  const departments: PlannerFile['planner']['departments'] = [];
  const everyMember: PlannerFileMember[] = [];
  let n = 0;
  for (let d = 0; n < members; d++) {
    const teams: PlannerFile['planner']['departments'][number]['teams'] = [];
    for (let t = 0; t < 5 && n < members; t++) {
      const team: PlannerFileMember[] = [];
      for (let m = 0; m < 10 && n < members; m++, n++) {
        const i = n;
        team.push({
          _ref: `member:${d}/${t}/${i}`,
          name: `Member ${i + 1}`,
          role: i % 3 === 0 ? 'Engineer' : '',
          avatar_url: '',
          fte: i % 7 === 0 ? 0.5 : 1,
          sort_order: m,
          skills: [{ skill_ref: `skill:S${i % 4}`, proficiency: (i % 5) + 1 }],
          allocations: periodRefs.flatMap((period_ref, p) => [
            { period_ref, category_ref: 'cat:BAU', percentage: 10 + ((i * 7 + p * 3) % 5) * 10 },
            { period_ref, category_ref: 'cat:Project Work', percentage: 20 },
            ...((i + p) % 3 === 0
              ? [{ period_ref, category_ref: 'cat:Sprint Ceremonies', percentage: 10 }]
              : []),
          ]),
          time_off:
            i % 4 === 0
              ? [
                  {
                    start_date: day(i % 300),
                    end_date: day((i % 300) + 3),
                    type: 'holiday',
                    note: '',
                  },
                ]
              : [],
          project_allocations:
            i % 2 === 0
              ? periodRefs.map((period_ref) => ({
                  project_ref: `project:P${i % 4 === 0 ? 1 : 2}`,
                  period_ref,
                  percentage: 20,
                }))
              : [],
          cell_notes: i % 10 === 0 ? [{ period_ref: periodRefs[0], note: 'Handover' }] : [],
        });
        everyMember.push(team[team.length - 1]);
      }
      teams.push({
        _ref: `team:${d}/${t}`,
        name: `Team ${d + 1}.${t + 1}`,
        color: '#6366f1',
        sort_order: t,
        members: team,
      });
    }
    departments.push({
      _ref: `dept:${d}`,
      name: `Department ${d + 1}`,
      sort_order: d,
      teams,
    });
  }
  const seeded = [
    ['BAU', '#6366f1', 'overhead'],
    ['Sprint Ceremonies', '#8b5cf6', 'overhead'],
    ['Project Work', '#06b6d4', 'delivery'],
    ['R&D', '#10b981', 'delivery'],
    ['Leave', '#f59e0b', 'absence'],
    ['Training', '#ec4899', 'overhead'],
    ['Other', '#64748b', 'overhead'],
  ];
  const periodRows = periodRefs.map((_ref, i) => ({
    _ref,
    name: `Sprint ${i + 1}`,
    start_date: day(14 * i),
    end_date: day(14 * i + 13),
    sort_order: i,
    note: '',
  }));
  const holidays = Array.from({ length: 12 }, (_, i) => ({
    date: day(30 * i + 2),
    name: `Holiday ${i + 1}`,
  }));
  const leave =
    leaveOfFile === 'none'
      ? []
      : computeLeave(
          periodRows.map((period, id) => ({ ...period, id })),
          everyMember.map((_, id) => id),
          everyMember.flatMap((member, id) =>
            member.time_off.map((entry) => ({ ...entry, member_id: id })),
          ),
          holidays,
        );
  for (const { memberId, periodId, percentage } of leave) {
    if (percentage === 0) continue;
    everyMember[memberId].allocations.push({
      period_ref: periodRefs[periodId],
      category_ref: 'cat:Leave',
      percentage,
    });
  }
  return {
    format: 'brenvale',
    version: 1,
    exportedAt: new Date().toISOString(),
    planner: {
      name: 'Big plan',
      view_type: 'sprint',
      sprint_length_days: 14,
      start_date: start,
      departments,
      skills: Array.from({ length: 4 }, (_, i) => ({
        _ref: `skill:S${i}`,
        name: `Skill ${i + 1}`,
        category: 'General',
        color: '#64748b',
      })),
      periods: periodRows,
      allocation_categories: seeded.map(([name, color, kind], sort_order) => ({
        _ref: `cat:${name}`,
        name,
        color,
        sort_order,
        kind,
      })),
      public_holidays: holidays,
      projects: [1, 2].map((p) => ({
        _ref: `project:P${p}`,
        name: `Project ${p}`,
        color: '#ec4899',
        target_fte: 10,
        start_date: null,
        end_date: null,
        sort_order: p - 1,
      })),
    },
  };
}
