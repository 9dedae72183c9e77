// The shareable HTML plan: one self-contained, read-only page of a planner's
// allocations, with inline styles and no scripts, images or links.
import { allocationKey } from '../model/keys';
import type { AllocationCategory, AllocationMap, Department, Period } from '../model/types';
import { loadLevel, memberCapacityPercent } from '../rules/capacity';
import { isSafeColor } from '../model/safeColor';

export interface PlanHtmlInput {
  plannerName: string;
  /** The local date of the export, "d MMMM yyyy". */
  generatedOn: string;
  periods: readonly Period[];
  /** The period that holds today, or null. */
  currentPeriodId: number | null;
  categories: readonly AllocationCategory[];
  departments: readonly Department[];
  allocations: AllocationMap;
}

/** The product's address, shown at the foot of the page. */
export const PRODUCT_DOMAIN = 'brenvale.app';

/** Text for HTML text and double-quoted attribute values. */
export function escapeHtml(text: string): string {
  return text
    .replace(/&/g, '&amp;')
    .replace(/</g, '&lt;')
    .replace(/>/g, '&gt;')
    .replace(/"/g, '&quot;');
}

// A colour goes into a style attribute: anything that is not plainly a colour
// (it could end the declaration and fetch a resource) is drawn neutral instead.
const NEUTRAL_COLOR = '#a3a3a3';
const color = (value: string) => escapeHtml(isSafeColor(value) ? value.trim() : NEUTRAL_COLOR);

/** A number as it stands, without the binary noise of sums (0.1 + 0.2 prints 0.3). */
const plainNumber = (value: number) => String(Number(value.toPrecision(12)));

const STYLE = `
*{box-sizing:border-box}
:root{color-scheme:light}
body{font-family:-apple-system,BlinkMacSystemFont,"Segoe UI",Roboto,sans-serif;margin:24px;color:#171717;background:#fff}
h1{font-size:20px;margin:0 0 4px}
.meta{color:#737373;font-size:13px;margin:0 0 16px}
.legend{display:flex;flex-wrap:wrap;gap:12px;font-size:12px;color:#404040;margin:0 0 16px}
.dot{display:inline-block;width:10px;height:10px;border-radius:3px;margin-right:5px;position:relative;top:1px}
.wrap{overflow:auto;max-height:calc(100vh - 48px)}
table{border-collapse:collapse;font-size:12px;min-width:100%}
th,td{border:1px solid #e5e5e5;padding:6px 8px;text-align:center;white-space:nowrap}
th{background:#f5f5f5;font-weight:600;position:sticky;top:0}
th small{display:block;font-weight:400;color:#737373;font-size:10px}
th.current{background:#e0f2fe;box-shadow:inset 0 -2px 0 #0284c7}
td.name{text-align:left;font-weight:500;min-width:160px}
td.name small{display:block;font-weight:400;color:#737373;font-size:10px}
td.fte{color:#737373}
tr.dept td{background:#ececec;font-weight:700;text-align:left;font-size:12px}
tr.team td{background:#f7f7f7;font-weight:600;text-align:left}
tr.team small{color:#737373;font-weight:400}
td.cell{min-width:84px}
.bar{display:flex;height:8px;border-radius:2px;overflow:hidden;background:#f0f0f0;margin-bottom:3px}
.bar i{display:block;height:100%;min-width:2px}
td.cell b{font-size:11px;font-weight:600}
td.ok b{color:#047857}
td.warn b{color:#b45309}
td.over b{color:#b91c1c}
td.over{background:#fef2f2}
td.empty{color:#d4d4d4}
footer{margin-top:16px;font-size:11px;color:#a3a3a3}
tr.dept td,tr.team td,td.over,th,.bar,.bar i,.dot{-webkit-print-color-adjust:exact;print-color-adjust:exact}
.pages{display:none}
@media print{body{margin:8mm}.wrap{overflow:visible;max-height:none}@page{size:landscape}
.paged .wrap{display:none}.pages{display:block}.pages table{break-before:page}.pages table:first-child{break-before:auto}
tr{break-inside:avoid}td.name{white-space:normal}}
`;

/**
 * Periods per printed page: with the member and FTE columns, this many period
 * columns fit across a landscape A4 or Letter page at the cells' least width.
 */
export const PERIODS_PER_PRINTED_PAGE = 7;

/** The whole document of the plan. */
export function renderPlanHtml(input: PlanHtmlInput): string {
  const { periods, categories, allocations } = input;
  const name = escapeHtml(input.plannerName);
  const range =
    periods.length > 0
      ? `${escapeHtml(periods[0].start_date)} → ${escapeHtml(periods[periods.length - 1].end_date)}`
      : '';

  const legend = categories
    .map(
      (c) =>
        `<span><i class="dot" style="background:${color(c.color)}"></i>${escapeHtml(c.name)}</span>`,
    )
    .join('');

  const headCells = (shown: readonly Period[]) =>
    shown
      .map((p) => {
        const current = p.id === input.currentPeriodId ? ' class="current"' : '';
        return `<th${current}>${escapeHtml(p.name)}<small>${escapeHtml(p.start_date.slice(5))}</small></th>`;
      })
      .join('');

  const cell = (memberId: number, fte: number, period: Period): string => {
    const values = categories.map((c) => ({
      category: c,
      value: allocations.get(allocationKey(memberId, period.id, c.id)) ?? 0,
    }));
    const total = values.reduce((sum, v) => sum + v.value, 0);
    const level = loadLevel(total, memberCapacityPercent(fte));
    if (level === 'empty') return '<td class="cell empty">–</td>';
    const segments = values
      .filter((v) => v.value > 0)
      .map((v) => `<i style="width:${v.value}%;background:${color(v.category.color)}"></i>`)
      .join('');
    return `<td class="cell ${level}"><span class="bar">${segments}</span><b>${plainNumber(total)}%</b></td>`;
  };

  const table = (shown: readonly Period[]): string => {
    const span = shown.length + 2;
    const rows: string[] = [];
    for (const department of input.departments) {
      const teams = department.teams.filter((t) => t.members.length > 0);
      if (teams.length === 0) continue;
      rows.push(`<tr class="dept"><td colspan="${span}">${escapeHtml(department.name)}</td></tr>`);
      for (const team of teams) {
        rows.push(
          `<tr class="team"><td colspan="${span}"><i class="dot" style="background:${color(team.color)}"></i>` +
            `${escapeHtml(team.name)} <small>(${team.members.length})</small></td></tr>`,
        );
        for (const member of team.members) {
          const role = member.role ? `<small>${escapeHtml(member.role)}</small>` : '';
          const cells = shown.map((p) => cell(member.id, member.fte, p)).join('');
          rows.push(
            `<tr><td class="name">${escapeHtml(member.name)}${role}</td>` +
              `<td class="fte">${plainNumber(member.fte)}</td>${cells}</tr>`,
          );
        }
      }
    }
    return `<table>
<thead><tr><th>Member</th><th>FTE</th>${headCells(shown)}</tr></thead>
<tbody>
${rows.join('\n')}
</tbody>
</table>`;
  };

  // Too many periods for one page width: the print shows them in groups, each
  // group a table of its own with the member columns, starting on a new page.
  const groups: Period[][] = [];
  if (periods.length > PERIODS_PER_PRINTED_PAGE) {
    for (let i = 0; i < periods.length; i += PERIODS_PER_PRINTED_PAGE) {
      groups.push(periods.slice(i, i + PERIODS_PER_PRINTED_PAGE));
    }
  }
  const printed =
    groups.length > 0 ? `\n<div class="pages">\n${groups.map(table).join('\n')}\n</div>` : '';

  return `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="UTF-8">
<meta name="viewport" content="width=device-width, initial-scale=1.0">
<title>${name} — Capacity Plan</title>
<style>${STYLE}</style>
</head>
<body${groups.length > 0 ? ' class="paged"' : ''}>
<h1>${name}</h1>
<p class="meta">Capacity plan · ${range} · exported ${escapeHtml(input.generatedOn)}</p>
<div class="legend">${legend}</div>
<div class="wrap">
${table(periods)}
</div>${printed}
<footer>Read-only export · Generated with Brenvale — ${PRODUCT_DOMAIN}</footer>
</body>
</html>
`;
}
