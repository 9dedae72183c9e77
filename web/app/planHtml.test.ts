import { describe, expect, it } from 'vitest';
import { allocationKey } from '../model/keys';
import type { AllocationCategory, Department, Period, TeamMember } from '../model/types';
import {
  escapeHtml,
  PERIODS_PER_PRINTED_PAGE,
  renderPlanHtml,
  type PlanHtmlInput,
} from './planHtml';

describe('escapeHtml', () => {
  it.each([
    ['plain', 'plain'],
    ['R&D <team> "x"', 'R&amp;D &lt;team&gt; &quot;x&quot;'],
    ['&lt;', '&amp;lt;'],
    ["O'Brien", "O'Brien"],
  ])('%j', (text, escaped) => {
    expect(escapeHtml(text)).toBe(escaped);
  });
});

const period = (id: number, name: string, start: string, end: string): Period => ({
  id,
  planner_id: 1,
  name,
  start_date: start,
  end_date: end,
  sort_order: id,
  note: '',
});
const category = (id: number, name: string, color: string): AllocationCategory => ({
  id,
  name,
  color,
  is_default: 1,
  sort_order: id,
  kind: 'delivery',
});
const member = (id: number, name: string, fte: number, role = ''): TeamMember => ({
  id,
  team_id: 1,
  name,
  role,
  avatar_url: '',
  fte,
  sort_order: id,
  created_at: '',
  auto_fill_periods: -1,
});
const department = (
  id: number,
  name: string,
  teams: { name: string; color: string; members: TeamMember[] }[],
): Department => ({
  id,
  planner_id: 1,
  name,
  sort_order: id,
  created_at: '',
  teams: teams.map((t, i) => ({
    id: id * 10 + i,
    department_id: id,
    name: t.name,
    color: t.color,
    sort_order: i,
    created_at: '',
    members: t.members,
  })),
});

function sampleInput(): PlanHtmlInput {
  const periods = [
    period(1, 'Sprint 1', '2026-01-05', '2026-01-18'),
    period(2, 'Sprint 2', '2026-01-19', '2026-02-01'),
  ];
  const categories = [
    category(1, 'BAU', '#6366f1'),
    category(2, 'R&D', '#10b981'),
    category(3, 'Unused', 'red;background:url(https://example.com/t.png)'),
  ];
  const allocations = new Map<string, number>([
    [allocationKey(11, 1, 1), 30],
    [allocationKey(11, 1, 2), 10], // 40 of 50: ok
    [allocationKey(11, 2, 1), 45], // 45 of 50: warn
    [allocationKey(12, 1, 1), 80],
    [allocationKey(12, 1, 2), 40], // 120 of 100: over
    [allocationKey(12, 2, 1), 33.3],
    [allocationKey(12, 2, 2), 33.4], // not rounded, no binary noise
  ]);
  return {
    plannerName: 'Q1 <Plan> & "Co"',
    generatedOn: '5 January 2026',
    periods,
    currentPeriodId: 2,
    categories,
    departments: [
      department(1, 'Engineering', [
        {
          name: 'Platform',
          color: '#ec4899',
          members: [member(11, 'Ada <A>', 0.5, 'Lead'), member(12, "Bo O'Neil", 1)],
        },
        { name: 'Empty team', color: '#000', members: [] },
      ]),
      department(2, 'Only empty teams', [{ name: 'Nobody', color: '#000', members: [] }]),
      department(3, 'No teams', []),
      department(4, 'Sales', [{ name: 'Field', color: '#f97316', members: [member(13, 'Cy', 0)] }]),
    ],
    allocations,
  };
}

function parse(html: string): Document {
  return new DOMParser().parseFromString(html, 'text/html');
}

const texts = (nodes: NodeListOf<Element>) => Array.from(nodes, (n) => n.textContent);

describe('renderPlanHtml', () => {
  const html = renderPlanHtml(sampleInput());
  const doc = parse(html);

  it('is one self-contained page with no scripts, images or links', () => {
    expect(html.startsWith('<!DOCTYPE html>')).toBe(true);
    expect(doc.documentElement.getAttribute('lang')).toBe('en');
    expect(doc.querySelector('meta[charset]')?.getAttribute('charset')).toBe('UTF-8');
    expect(doc.querySelector('meta[name="viewport"]')?.getAttribute('content')).toBe(
      'width=device-width, initial-scale=1.0',
    );
    expect(doc.querySelectorAll('style')).toHaveLength(1);
    expect(doc.querySelectorAll('script, img, link, a, iframe, object, embed')).toHaveLength(0);
    expect(html).not.toMatch(/url\(|src=|href=|@import/i);
  });

  it('shows user-entered names unchanged after escaping', () => {
    expect(doc.title).toBe('Q1 <Plan> & "Co" — Capacity Plan');
    expect(doc.querySelector('h1')?.textContent).toBe('Q1 <Plan> & "Co"');
    expect(html).toContain('<h1>Q1 &lt;Plan&gt; &amp; &quot;Co&quot;</h1>');
    expect(html).toContain("Bo O'Neil");
    expect(doc.querySelector('td.name')?.textContent).toBe('Ada <A>Lead');
  });

  it('has the meta line, a legend of every category and the footer', () => {
    expect(doc.querySelector('p.meta')?.textContent).toBe(
      'Capacity plan · 2026-01-05 → 2026-02-01 · exported 5 January 2026',
    );
    expect(texts(doc.querySelectorAll('.legend > span'))).toEqual(['BAU', 'R&D', 'Unused']);
    const dots = Array.from(doc.querySelectorAll('.legend i.dot'), (i) => i.getAttribute('style'));
    // A colour that is not plainly a colour is drawn neutral.
    expect(dots).toEqual(['background:#6366f1', 'background:#10b981', 'background:#a3a3a3']);
    expect(doc.querySelector('footer')?.textContent).toBe(
      'Read-only export · Generated with Brenvale — brenvale.app',
    );
  });

  it('heads the table with the periods, the current one marked', () => {
    const heads = doc.querySelectorAll('thead th');
    expect(texts(heads)).toEqual(['Member', 'FTE', 'Sprint 101-05', 'Sprint 201-19']);
    expect(Array.from(heads, (h) => h.className)).toEqual(['', '', '', 'current']);
  });

  it('leaves out empty teams and departments and counts members', () => {
    const rows = Array.from(doc.querySelectorAll('tbody tr'));
    expect(rows.map((r) => r.className || r.querySelector('td')?.textContent)).toEqual([
      'dept',
      'team',
      'Ada <A>Lead',
      "Bo O'Neil",
      'dept',
      'team',
      'Cy',
    ]);
    expect(texts(doc.querySelectorAll('tr.dept td'))).toEqual(['Engineering', 'Sales']);
    expect(texts(doc.querySelectorAll('tr.team td'))).toEqual(['Platform (2)', 'Field (1)']);
    expect(doc.querySelector('tr.dept td')?.getAttribute('colspan')).toBe('4');
    expect(html).toMatch(/<\/tr>\n<tr/);
  });

  it('colours cells by load against the member FTE and draws one segment per used category', () => {
    const cells = (memberName: string) => {
      const row = Array.from(doc.querySelectorAll('tbody tr')).find((r) =>
        r.querySelector('td.name')?.textContent?.startsWith(memberName),
      )!;
      return Array.from(row.querySelectorAll('td'));
    };
    const [, adaFte, ada1, ada2] = cells('Ada');
    expect(adaFte.textContent).toBe('0.5');
    expect([ada1.className, ada1.querySelector('b')?.textContent]).toEqual(['cell ok', '40%']);
    expect(Array.from(ada1.querySelectorAll('.bar i'), (i) => i.getAttribute('style'))).toEqual([
      'width:30%;background:#6366f1',
      'width:10%;background:#10b981',
    ]);
    expect([ada2.className, ada2.textContent]).toEqual(['cell warn', '45%']);
    const [, boFte, bo1, bo2] = cells('Bo');
    expect(boFte.textContent).toBe('1');
    expect([bo1.className, bo1.textContent]).toEqual(['cell over', '120%']);
    expect([bo2.className, bo2.textContent]).toEqual(['cell ok', '66.7%']);
    // FTE 0 is measured against 100; nothing allocated shows an en dash.
    const [, cyFte, cy1] = cells('Cy');
    expect([cyFte.textContent, cy1.className, cy1.textContent]).toEqual(['0', 'cell empty', '–']);
  });

  it('without periods has only the Member and FTE columns and an empty range', () => {
    const doc2 = parse(renderPlanHtml({ ...sampleInput(), periods: [], currentPeriodId: null }));
    expect(texts(doc2.querySelectorAll('thead th'))).toEqual(['Member', 'FTE']);
    expect(doc2.querySelector('tr.dept td')?.getAttribute('colspan')).toBe('2');
    expect(doc2.querySelector('p.meta')?.textContent).toBe(
      'Capacity plan ·  · exported 5 January 2026',
    );
    expect(doc2.querySelectorAll('th.current')).toHaveLength(0);
  });
});

describe('printing a plan wider than a page', () => {
  const many = Array.from({ length: 16 }, (_, i) =>
    period(100 + i, `P${i + 1}`, `2026-03-${String(i + 1).padStart(2, '0')}`, '2026-12-31'),
  );
  const html = renderPlanHtml({ ...sampleInput(), periods: many, currentPeriodId: 101 });
  const doc = parse(html);
  const heads = (table: Element) => texts(table.querySelectorAll('thead th'));

  it('repeats the member columns with each group of periods, every period once', () => {
    expect(PERIODS_PER_PRINTED_PAGE).toBe(7);
    const groups = Array.from(doc.querySelectorAll('.pages > table'));
    expect(groups.map((t) => heads(t).length - 2)).toEqual([7, 7, 2]);
    expect(groups.flatMap((t) => heads(t).slice(2))).toEqual(
      heads(doc.querySelector('.wrap table')!).slice(2),
    );
    for (const table of groups) {
      expect(heads(table).slice(0, 2)).toEqual(['Member', 'FTE']);
      const span = String(heads(table).length);
      expect(table.querySelector('tr.dept td')?.getAttribute('colspan')).toBe(span);
      expect(texts(table.querySelectorAll('td.name'))).toEqual(['Ada <A>Lead', "Bo O'Neil", 'Cy']);
    }
    expect(groups[0].querySelectorAll('th.current')).toHaveLength(1);
    expect(doc.body.className).toBe('paged');
  });

  it('shows the groups in print only, on pages of their own, with the colours printed', () => {
    expect(html).toMatch(/\.pages\{display:none\}/);
    const print = html.slice(html.indexOf('@media print'));
    expect(print).toMatch(/\.paged \.wrap\{display:none\}\.pages\{display:block\}/);
    expect(print).toMatch(/\.pages table\{break-before:page\}/);
    expect(html).toMatch(/\.bar i,[^{]*\{[^}]*print-color-adjust:exact/);
  });

  it('a plan that fits one page prints its one table', () => {
    expect(
      parse(renderPlanHtml(sampleInput())).querySelectorAll('.pages, body.paged'),
    ).toHaveLength(0);
  });
});
