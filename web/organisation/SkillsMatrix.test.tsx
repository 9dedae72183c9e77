// The skills matrix against the real dev host: sliders write member_skills,
// the labels follow what was stored, and late answers do not win.
import '@testing-library/jest-dom/vitest';
import { act, cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { dbListPlanners } from '../data/planners';
import { usePlannerStore } from '../data/plannerStore';
import { dbInsertSkill } from '../data/skills';
import { useTeamStore } from '../data/teamStore';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';
import {
  countRows,
  createPlannerFixture,
  type PlannerFixture,
} from '../test-support/plannerFixture';
import { SkillsMatrix } from './SkillsMatrix';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

const host = setupDevhost();
let p: PlannerFixture;
let other: PlannerFixture;

beforeAll(async () => {
  setBridgeTransport(host().transport);
  p = await createPlannerFixture('Matrix', { members: 2, periods: 1 });
  other = await createPlannerFixture('Other', { members: 1, periods: 1 });
  await dbInsertSkill('Go', 'General', '#10b981', null);
  await dbInsertSkill('React', 'Frontend', '#3b82f6', null);
});

beforeEach(async () => {
  setBridgeTransport(host().transport);
  usePlannerStore.setState({ planners: await dbListPlanners(), activePlannerId: p.plannerId });
  await useTeamStore.getState().loadDepartments(p.plannerId);
});

afterEach(cleanup);

const slider = (skill: string, member: string) =>
  screen.findByRole('slider', { name: `${skill} proficiency of ${member}` });
const stored = (memberId: number) =>
  countRows(
    "SELECT COALESCE(SUM(ms.proficiency), 0) AS n FROM member_skills ms JOIN skills s ON s.id = ms.skill_id WHERE ms.member_id = $1 AND s.name = 'Go'",
    [memberId],
  );
const labelOf = async (skill: string, member: string) =>
  (await slider(skill, member)).closest('li')!.lastElementChild!.textContent;

describe('SkillsMatrix', () => {
  it('stores each level from the keyboard, replaces it, and removes it at 0', async () => {
    render(<SkillsMatrix />);
    const thumb = await slider('Go', 'M0');
    act(() => thumb.focus());
    const steps: [string, number, string][] = [
      ['{ArrowRight}', 1, 'Beginner'],
      ['{End}', 5, 'Expert'],
      ['{ArrowLeft}', 4, 'Advanced'],
      ['{Home}', 0, 'None'],
    ];
    for (const [key, level, label] of steps) {
      await userEvent.keyboard(key);
      await waitFor(async () => expect(await labelOf('Go', 'M0')).toBe(label));
      // the level is announced by its name, not as a bare number
      expect(await slider('Go', 'M0')).toHaveAttribute('aria-valuetext', label);
      expect(await stored(p.memberIds[0])).toBe(level);
      expect(
        await countRows('SELECT COUNT(*) AS n FROM member_skills WHERE member_id = $1', [
          p.memberIds[0],
        ]),
      ).toBe(level === 0 ? 0 : 1);
    }
  });

  it('stores the value chosen last when an earlier write is slow', async () => {
    const transport = controlledTransport(host().transport);
    let first = true;
    transport.hold = (_op, args) => {
      const held = first && String(args.sql).startsWith('INSERT OR REPLACE INTO member_skills');
      if (held) first = false;
      return held;
    };
    setBridgeTransport(transport);
    render(<SkillsMatrix />);
    const thumb = await slider('Go', 'M1');
    act(() => thumb.focus());
    // every key moves from the stored level, 0, until the re-read arrives
    await userEvent.keyboard('{End}');
    await transport.waitForHeld(1);
    await userEvent.keyboard('{End}{ArrowRight}');
    await transport.held[0].release();
    await waitFor(async () => expect(await labelOf('Go', 'M1')).toBe('Beginner'));
    expect(await stored(p.memberIds[1])).toBe(1);
    const written = transport.calls
      .filter((c) => String(c.args.sql).startsWith('INSERT OR REPLACE INTO member_skills'))
      .map((c) => (c.args.values as number[])[2]);
    expect(written).toEqual([5, 1]);
  });

  it('drops a read that answers after another planner became active', async () => {
    const transport = controlledTransport(host().transport);
    transport.hold = (_op, args) =>
      String(args.sql).includes('FROM member_skills ms') &&
      (args.values as number[])[0] === p.plannerId;
    setBridgeTransport(transport);
    render(<SkillsMatrix />);
    await transport.waitForHeld(1);
    act(() => usePlannerStore.setState({ activePlannerId: other.plannerId }));
    await act(() => useTeamStore.getState().loadDepartments(other.plannerId));
    await slider('Go', 'M0');
    const reads = transport.held.length;
    for (const call of transport.held.slice(0, reads)) await call.release();
    // the cards are the other planner's, and its (empty) rows stand
    const card = (await slider('Go', 'M0')).closest('[data-member-id]')!;
    expect(card.getAttribute('data-member-id')).toBe(String(other.memberIds[0]));
    expect(await labelOf('Go', 'M0')).toBe('None');
  });

  it('says that it is loading while its read lasts, and no longer once every card is drawn', async () => {
    const transport = controlledTransport(host().transport);
    transport.hold = (_op, args) => String(args.sql).includes('FROM member_skills ms');
    setBridgeTransport(transport);
    render(<SkillsMatrix />);
    await transport.waitForHeld(1);
    expect(await screen.findByRole('status', {}, { timeout: 10_000 })).toHaveTextContent(
      'Loading... 0 of 2 members',
    );
    expect(screen.queryByRole('slider')).toBeNull();
    for (const call of transport.held) await call.release();
    await slider('Go', 'M1');
    await waitFor(() => expect(screen.queryByRole('status')).toBeNull(), { timeout: 10_000 });
  });

  it('groups every card alike and offers the way to the categories page', async () => {
    render(<SkillsMatrix />);
    await slider('React', 'M1');
    const cards = screen
      .getAllByRole('heading', { level: 2 })
      .map((h) => h.closest('[data-member-id]')!);
    for (const card of cards) {
      expect(
        within(card as HTMLElement)
          .getAllByRole('group')
          .map((r) => r.getAttribute('aria-label')),
      ).toEqual(['Frontend', 'General']);
    }
    expect(screen.getByRole('button', { name: 'Manage Categories & Skills' })).toBeVisible();
  });
});
