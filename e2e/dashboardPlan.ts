// The dashboard's planner of the browser and desktop tests: "Empty" and "Q3",
// three sprints with today in Sprint 2, allocations, a note, a project and a skill.
import { addDaysToDay, todayText } from '../web/rules/periods';
import {
  seedAllocation,
  seedOrganisation,
  seedPlanner,
  seedSetting,
  type BridgeClient,
} from './support';

export const localDay = (offset: number) => addDaysToDay(todayText(), offset);

// Three sprints; today lies in Sprint 2.
export const sprints = [
  { name: 'Sprint 1', start: localDay(-17), end: localDay(-4) },
  { name: 'Sprint 2', start: localDay(-3), end: localDay(10) },
  { name: 'Sprint 3', start: localDay(11), end: localDay(24) },
];

export async function seedPlan(bridge: BridgeClient): Promise<void> {
  await seedPlanner(bridge, { name: 'Empty', createdAt: '2026-01-01 09:00:00' });
  const plannerId = await seedPlanner(bridge, { name: 'Q3', createdAt: '2026-01-02 09:00:00' });
  const ids = await seedOrganisation(bridge, plannerId, [
    {
      name: 'Engineering',
      teams: [
        {
          name: 'Platform',
          members: [
            { name: 'Ada', role: 'Lead' },
            { name: 'Ben, Jr.', fte: 0.5 },
          ],
        },
      ],
    },
    { name: 'Design', teams: [{ name: 'Studio', members: ['Cy'] }] },
  ]);
  const periodIds: number[] = [];
  for (const [i, sprint] of sprints.entries()) {
    const { lastInsertId } = await bridge.execute(
      'INSERT INTO periods (planner_id, name, start_date, end_date, sort_order) VALUES ($1, $2, $3, $4, $5)',
      [plannerId, sprint.name, sprint.start, sprint.end, i],
    );
    periodIds.push(lastInsertId);
  }
  const [, now] = periodIds;
  const { Ada: ada, 'Ben, Jr.': ben } = ids.members;
  await seedAllocation(bridge, ada, now, 'Project Work', 60);
  await seedAllocation(bridge, ada, now, 'BAU', 40);
  await seedAllocation(bridge, ben, now, 'BAU', 60);
  await bridge.execute('INSERT INTO cell_notes (member_id, period_id, note) VALUES ($1, $2, $3)', [
    ada,
    now,
    'Demo, "v2"',
  ]);
  const { lastInsertId: apollo } = await bridge.execute(
    "INSERT INTO projects (planner_id, name, color, target_fte, sort_order) VALUES ($1, 'Apollo', '#8b5cf6', 1.0, 0)",
    [plannerId],
  );
  await bridge.execute(
    'INSERT INTO project_allocations (member_id, period_id, project_id, percentage) VALUES ($1, $2, $3, 60)',
    [ada, now, apollo],
  );
  const { lastInsertId: backend } = await bridge.execute(
    "INSERT INTO skill_categories (name, sort_order) VALUES ('Backend', 1)",
  );
  const { lastInsertId: go } = await bridge.execute(
    "INSERT INTO skills (name, category, color, category_id) VALUES ('Go', 'Backend', '#10b981', $1)",
    [backend],
  );
  await bridge.execute(
    'INSERT INTO member_skills (member_id, skill_id, proficiency) VALUES ($1, $2, 4)',
    [ada, go],
  );
  await seedSetting(bridge, 'active_view', 'dashboard');
}
