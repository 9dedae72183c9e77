// The dashboard of a planner with many entries (20 teams, 18 projects, long and non-Latin
// names): every chart's legend and labels stay inside its section, a legend too long for its
// chart ends in "+N more" with the rest on hover, heat-map and bar values are black or white by
// their cell, and axe finds nothing serious. At the smallest window and a common one.
import { copyFile, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { describe, expect, test } from 'vitest';
import axe from 'axe-core';
import type { Locator, Page } from 'playwright-core';
import { localDay } from './dashboardPlan';
import {
  screenshotBothSchemes,
  SCREENSHOT_DIR,
  SCREENSHOTS_WANTED,
  seedPlanner,
  seedSetting,
  shareBrowser,
  startApp,
  toast,
  type BridgeClient,
} from './support';

const browser = shareBrowser();

const SIZES = [
  { width: 900, height: 600 },
  { width: 1280, height: 800 },
];

const TEAM_NAMES = [
  'Ωμέγα Ανάπτυξη',
  'Zespół Łódź',
  'Nhóm Phát triển Hà Nội',
  'Þjónustuteymi Reykjavík',
  'Platform',
  'Customer Success Operations',
];

async function seedMany(bridge: BridgeClient): Promise<void> {
  const plannerId = await seedPlanner(bridge, { name: 'Kế hoạch Σωκράτης 2026' });
  const periods: number[] = [];
  for (let i = 0; i < 6; i++) {
    const name = i === 2 ? 'Sprint 3 — Checkout hardening and release week' : `Sprint ${i + 1}`;
    const { lastInsertId } = await bridge.execute(
      'INSERT INTO periods (planner_id, name, start_date, end_date, sort_order) VALUES ($1, $2, $3, $4, $5)',
      [plannerId, name, localDay(-17 + i * 14), localDay(-4 + i * 14), i],
    );
    periods.push(lastInsertId);
  }
  const { lastInsertId: department } = await bridge.execute(
    "INSERT INTO departments (planner_id, name, sort_order) VALUES ($1, 'Engineering', 0)",
    [plannerId],
  );
  const { lastInsertId: category } = await bridge.execute(
    "INSERT INTO skill_categories (name, sort_order) VALUES ('Backend', 1)",
  );
  const skills: number[] = [];
  for (const skill of ['Go', 'Rust', 'PostgreSQL', 'Kubernetes']) {
    const { lastInsertId } = await bridge.execute(
      "INSERT INTO skills (name, category, color, category_id) VALUES ($1, 'Backend', '#10b981', $2)",
      [skill, category],
    );
    skills.push(lastInsertId);
  }
  const projects: number[] = [];
  for (let p = 0; p < 18; p++) {
    const { lastInsertId } = await bridge.execute(
      "INSERT INTO projects (planner_id, name, color, sort_order) VALUES ($1, $2, '#8b5cf6', $3)",
      [plannerId, `Proj ${p + 1}`, p],
    );
    projects.push(lastInsertId);
  }
  const [project] = await bridge.select<{ id: number }>(
    "SELECT id FROM allocation_categories WHERE name = 'Project Work'",
  );
  for (let t = 0; t < 20; t++) {
    const name = `${TEAM_NAMES[t % TEAM_NAMES.length]} ${t + 1}`;
    const { lastInsertId: team } = await bridge.execute(
      "INSERT INTO teams (department_id, name, color, sort_order) VALUES ($1, $2, '#6366f1', $3)",
      [department, name, t],
    );
    const { lastInsertId: member } = await bridge.execute(
      'INSERT INTO team_members (team_id, name, role, fte, sort_order) VALUES ($1, $2, $3, 1, 0)',
      [team, `Þórunn Nguyễn ${t + 1}`, 'Engineer'],
    );
    for (const [i, period] of periods.entries()) {
      await bridge.execute(
        'INSERT INTO allocations (member_id, period_id, category_id, percentage) VALUES ($1, $2, $3, $4)',
        [member, period, project.id, 40 + ((t + i) % 6) * 10],
      );
      await bridge.execute(
        'INSERT INTO project_allocations (member_id, period_id, project_id, percentage) VALUES ($1, $2, $3, 40)',
        [member, period, projects[t % projects.length]],
      );
    }
    await bridge.execute(
      'INSERT INTO member_skills (member_id, skill_id, proficiency) VALUES ($1, $2, $3)',
      [member, skills[t % skills.length], 1 + (t % 5)],
    );
  }
  await seedSetting(bridge, 'active_view', 'dashboard');
}

async function seriousFindings(page: Page): Promise<string[]> {
  if (!(await page.evaluate(() => 'axe' in window))) {
    await page.addScriptTag({ content: axe.source });
  }
  return page.evaluate(async () => {
    const { axe: checker } = window as unknown as { axe: typeof import('axe-core') };
    const results = await checker.run(document, { resultTypes: ['violations'] });
    return results.violations
      .filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}

function section(page: Page, title: string): Locator {
  return page
    .getByTestId('dashboard-content')
    .locator('section')
    .filter({ has: page.getByRole('heading', { name: title }) });
}

/** Boxes of the section's chart texts that leave the section or cover its title. */
async function strayTexts(chart: Locator): Promise<string[]> {
  return chart.evaluate((element) => {
    const box = element.getBoundingClientRect();
    const title = element.querySelector('h2')!.getBoundingClientRect();
    const stray: string[] = [];
    for (const text of element.querySelectorAll('svg text')) {
      const r = text.getBoundingClientRect();
      if (r.width === 0) continue;
      const outside =
        r.left < box.left - 0.5 ||
        r.right > box.right + 0.5 ||
        r.top < box.top - 0.5 ||
        r.bottom > box.bottom + 0.5;
      const overTitle = r.top < title.bottom && r.bottom > title.top && r.left < title.right;
      if (outside || overTitle) stray.push(text.textContent ?? '');
    }
    return stray;
  });
}

describe('dashboard with many entries', () => {
  test.each(SIZES)(
    'legends, labels and values stay readable and inside their charts ($width × $height)',
    async (size) => {
      const app = await startApp(browser(), { seed: seedMany });
      const { page } = app;
      await page.setViewportSize(size);
      const titles = [
        'Allocation Breakdown by Period',
        'Project Allocation by Period (FTE)',
        'Team Utilization Over Time',
        'Skills Coverage by Category (% of skill slots filled)',
        'Skills Heatmap (Individual Skills - Team Avg)',
      ];
      for (const title of titles) await section(page, title).locator('svg').first().waitFor();

      for (const title of titles) {
        expect(await strayTexts(section(page, title)), title).toEqual([]);
      }
      // The summary cards' labels are whole, the current period's name too.
      const labels = page.locator('[data-stat-label]');
      expect(await labels.allTextContents()).toContain('Free FTE · Sprint 2');
      for (const label of await labels.all()) {
        expect(
          await label.evaluate(
            (e) => e.scrollWidth <= e.clientWidth && e.scrollHeight <= e.clientHeight + 1,
          ),
          (await label.textContent()) ?? '',
        ).toBe(true);
      }
      // 20 teams and 18 projects do not fit a 320-pixel chart: the last row says how many more,
      // and its tooltip names them.
      for (const [title, more] of [
        ['Team Utilization Over Time', '+8 more'],
        ['Project Allocation by Period (FTE)', '+6 more'],
      ] as const) {
        const row = section(page, title).locator('[data-legend-more]');
        expect(await row.locator('text').textContent()).toBe(more);
        expect((await row.locator('title').textContent())!.split('\n')).toHaveLength(
          Number(more.slice(1, 2)),
        );
      }
      // Values in black or white, whichever reads on their cell.
      const fills = await section(page, 'Skills Heatmap (Individual Skills - Team Avg)')
        .locator('svg text')
        .evaluateAll((texts) =>
          texts
            .filter((t) => /^\d(\.\d)?$/.test(t.textContent ?? ''))
            .map((t) => getComputedStyle(t).fill),
        );
      expect(fills.length).toBeGreaterThan(0);
      expect(new Set(fills)).toEqual(
        new Set(fills.filter((f) => f === 'rgb(0, 0, 0)' || f === 'rgb(255, 255, 255)')),
      );
      for (const scheme of ['light', 'dark'] as const) {
        await page.emulateMedia({ colorScheme: scheme });
        await page.waitForFunction(
          (dark) => document.documentElement.classList.contains('dark') === dark,
          scheme === 'dark',
        );
        expect(await seriousFindings(page), scheme).toEqual([]);
      }
      await page.emulateMedia({ colorScheme: 'light' });
      await screenshotBothSchemes(page, `dashboard-many-${size.width}`);

      // The PDF breaks between sections: one page per section or two here, never fewer pages
      // than the sections need, and the file lands where the toast says.
      await page.getByRole('button', { name: 'PDF' }).click();
      const saved = toast(page, 'PDF exported');
      await saved.waitFor({ state: 'visible', timeout: 90_000 });
      const file = join(app.dirs.homeDir, 'capacity-plan-Kế hoạch Σωκράτης 2026.pdf');
      expect(await saved.textContent()).toContain(`in ${app.dirs.homeDir}`);
      const pdf = await readFile(file);
      const pages = pdf.toString('latin1').match(/\/Type \/Page\b/g)?.length ?? 0;
      expect(pages).toBeGreaterThanOrEqual(3);
      if (SCREENSHOTS_WANTED) {
        await copyFile(file, join(SCREENSHOT_DIR, `dashboard-many-${size.width}.pdf`));
      }
      app.expectNoProblems();
    },
    // Two axe runs over twenty-team charts and a six-page PDF: on a loaded two-core machine a
    // case has taken 90 s, so the bound (it only stops a hung run) is wider than the suite's.
    300_000,
  );
});
