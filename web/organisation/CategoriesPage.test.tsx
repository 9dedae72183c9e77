// The categories page against the real dev host: the allocation categories with
// their fixed pair, the duplicate refusal and counted deletes; skill categories
// and skills with the move to "General".
import { rowAs } from '../test-support/records';
import '@testing-library/jest-dom/vitest';
import { cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { toast } from 'sonner';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { setBridgeTransport } from '../bridge/invoke';
import { getDatabase } from '../data/database';
import { dbSetAllocation } from '../data/allocations';
import { useAllocationStore } from '../data/allocationStore';
import { allocationKey } from '../model/keys';
import { usePlannerStore } from '../data/plannerStore';
import { useSkillStore } from '../data/skillStore';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';
import { createPlannerFixture, type PlannerFixture } from '../test-support/plannerFixture';
import { CategoriesPage } from './CategoriesPage';
import { ERROR_TOAST_DURATION_MS } from '../data/errors';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

const host = setupDevhost();
let p: PlannerFixture;
let other: PlannerFixture;

beforeAll(async () => {
  setBridgeTransport(host().transport);
  p = await createPlannerFixture('Categories', { members: 1, periods: 2 });
  other = await createPlannerFixture('Other', { members: 1, periods: 1 });
});

beforeEach(async () => {
  setBridgeTransport(host().transport);
  vi.mocked(toast.error).mockClear();
  usePlannerStore.setState({ activePlannerId: p.plannerId });
  await useAllocationStore.getState().loadCategories();
});

afterEach(cleanup);

const section = (name: string) => screen.getByRole('region', { name });
const allocationSection = () => section('Allocation Categories');
const row = (name: string) =>
  within(allocationSection()).getByText(name, { exact: true }).closest('li')!;
async function select<T>(sql: string, values: (string | number)[] = []): Promise<T[]> {
  return (await getDatabase()).select(sql, values, rowAs<T>());
}

describe('allocation categories', () => {
  it('keeps Leave and Project Work fixed: a lock, no delete, only the colour changes', async () => {
    const user = userEvent.setup();
    render(<CategoriesPage />);
    for (const name of ['Leave', 'Project Work']) {
      expect(within(row(name)).getByRole('img', { name: 'Name and kind are fixed' })).toBeVisible();
      expect(within(row(name)).queryByRole('button', { name: `Delete ${name}` })).toBeNull();
    }
    expect(within(row('BAU')).getByRole('button', { name: 'Delete BAU' })).toBeVisible();

    await user.click(within(row('Leave')).getByRole('button', { name: 'Edit Leave' }));
    const dialog = await screen.findByRole('dialog', { name: 'Edit Category' });
    expect(within(dialog).getByLabelText('Name')).toBeDisabled();
    expect(dialog).toHaveTextContent('"Leave" is wired into the app');
    await user.click(within(dialog).getByRole('button', { name: 'Red' }));
    await user.click(within(dialog).getByRole('button', { name: 'Save' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(
      await select("SELECT name, color, kind FROM allocation_categories WHERE name = 'Leave'"),
    ).toEqual([{ name: 'Leave', color: '#ef4444', kind: 'absence' }]);
  });

  it('refuses a duplicate name in any case and keeps the dialog open with it', async () => {
    const user = userEvent.setup();
    render(<CategoriesPage />);
    await user.click(within(allocationSection()).getByRole('button', { name: 'Add Category' }));
    const dialog = await screen.findByRole('dialog', { name: 'New Allocation Category' });
    const name = within(dialog).getByLabelText('Name');
    await user.type(name, '  leave ');
    await user.click(within(dialog).getByRole('button', { name: 'Create Category' }));
    await waitFor(() =>
      expect(toast.error).toHaveBeenCalledWith('A category named "leave" already exists', {
        duration: ERROR_TOAST_DURATION_MS,
      }),
    );
    expect(dialog).toBeVisible();
    expect(name).toHaveValue('  leave ');

    await user.clear(name);
    await user.type(name, 'Support Rota');
    await user.click(within(dialog).getByRole('button', { name: 'Create Category' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(row('Support Rota')).toBeVisible();
    expect(
      await select(
        "SELECT kind, is_default, color FROM allocation_categories WHERE name = 'Support Rota'",
      ),
    ).toEqual([{ kind: 'delivery', is_default: 0, color: '#6366f1' }]);
  });

  it('creates one category however often Save is pressed while it is stored', async () => {
    const user = userEvent.setup();
    const transport = controlledTransport(host().transport);
    transport.hold = (_op, args) =>
      String(args.sql).startsWith('INSERT INTO allocation_categories');
    setBridgeTransport(transport);
    render(<CategoriesPage />);
    await user.click(within(allocationSection()).getByRole('button', { name: 'Add Category' }));
    const dialog = await screen.findByRole('dialog', { name: 'New Allocation Category' });
    await user.type(within(dialog).getByLabelText('Name'), 'Hiring');
    const save = within(dialog).getByRole('button', { name: 'Create Category' });
    await user.click(save);
    await transport.waitForHeld(1);
    expect(save).toBeDisabled();
    await user.click(save);
    await transport.held[0].release();
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(transport.held).toHaveLength(1);
    expect(
      await select("SELECT COUNT(*) AS n FROM allocation_categories WHERE name = 'Hiring'"),
    ).toEqual([{ n: 1 }]);
  });

  it.each([
    { planners: 1, words: '1 allocation entry' },
    { planners: 2, words: '2 allocation entries' },
  ])(
    'counts the entries of all planners ($words) and reloads the active planner after the delete',
    async ({ planners, words }) => {
      const user = userEvent.setup();
      const name = `Temp ${planners}`;
      await useAllocationStore.getState().createCategory(name, '#64748b', 'overhead');
      const id = useAllocationStore.getState().categories.find((c) => c.name === name)!.id;
      await dbSetAllocation(p.memberIds[0], p.periodIds[0], id, 20);
      if (planners === 2) await dbSetAllocation(other.memberIds[0], other.periodIds[0], id, 30);
      await useAllocationStore.getState().loadAllocations(p.plannerId);
      const key = allocationKey(p.memberIds[0], p.periodIds[0], id);
      expect(useAllocationStore.getState().allocations.get(key)).toBe(20);

      render(<CategoriesPage />);
      await user.click(within(row(name)).getByRole('button', { name: `Delete ${name}` }));
      const confirm = await screen.findByRole('dialog', { name: 'Delete Allocation Category' });
      expect(confirm).toHaveTextContent(
        `Deleting "${name}" permanently removes ${words} across ALL planners and periods. This cannot be undone.`,
      );
      await user.click(within(confirm).getByRole('button', { name: 'Delete' }));
      await waitFor(() => expect(useAllocationStore.getState().allocations.has(key)).toBe(false));
      expect(within(allocationSection()).queryByText(name)).toBeNull();
      expect(await select('SELECT id FROM allocations WHERE category_id = $1', [id])).toEqual([]);
    },
  );
});

describe('skill categories and skills', () => {
  // Skills and their categories are shared by every planner: each case starts
  // from none but the seeded "General".
  beforeEach(async () => {
    await (
      await getDatabase()
    ).execute("DELETE FROM skills; DELETE FROM skill_categories WHERE name <> 'General'");
    await useSkillStore.getState().loadSkills();
    await useSkillStore.getState().loadCategories();
  });

  it('creates a category after "General", files a skill under it, and moves it to "General" on delete', async () => {
    const user = userEvent.setup();
    render(<CategoriesPage />);
    const categories = section('Skill Categories');
    await user.click(within(categories).getByRole('button', { name: 'Add Category' }));
    let dialog = await screen.findByRole('dialog', { name: 'New Category' });
    await user.type(within(dialog).getByLabelText('Category Name'), ' Backend ');
    await user.click(within(dialog).getByRole('button', { name: 'Create' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    await within(categories).findByText('Backend');
    expect(await select("SELECT sort_order FROM skill_categories WHERE name = 'Backend'")).toEqual([
      { sort_order: 1000 },
    ]);

    await user.click(within(section('Skills')).getByRole('button', { name: 'Add First Skill' }));
    dialog = await screen.findByRole('dialog', { name: 'New Skill' });
    await user.type(within(dialog).getByLabelText('Skill Name'), 'Go');
    await user.click(within(dialog).getByRole('combobox', { name: 'Category' }));
    await user.click(await screen.findByRole('option', { name: 'Backend' }));
    await user.click(within(dialog).getByRole('button', { name: 'Create' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    const backendCard = await within(section('Skills')).findByRole('group', { name: 'Backend' });
    expect(backendCard).toHaveTextContent('Go');
    expect(within(categories).getByText('Backend').closest('li')).toHaveTextContent('Backend(1)');

    await user.click(within(categories).getByRole('button', { name: 'Delete Backend' }));
    const confirm = await screen.findByRole('dialog', { name: 'Delete Category' });
    expect(confirm).toHaveTextContent(
      'Are you sure you want to delete "Backend"? Skills in this category will move to General.',
    );
    await user.click(within(confirm).getByRole('button', { name: 'Delete' }));
    // Without a category a skill is in General, as the skills matrix groups it.
    const general = await within(section('Skills')).findByRole('group', { name: 'General' });
    expect(general).toHaveTextContent('Go');
    expect(within(categories).getByText('General').closest('li')).toHaveTextContent('General(1)');
    expect(within(categories).queryByText('Backend')).toBeNull();
    expect(await select("SELECT category, category_id FROM skills WHERE name = 'Go'")).toEqual([
      { category: 'General', category_id: null },
    ]);
  });

  it('keeps a skill dialog open while its save is being stored, then forgets the skill', async () => {
    const user = userEvent.setup();
    await useSkillStore.getState().createSkill('Kotlin', 'General', '#8b5cf6', null);
    await useSkillStore.getState().createSkill('Swift', 'General', '#f97316', null);
    const transport = controlledTransport(host().transport);
    transport.hold = (_op, args) => String(args.sql).startsWith('UPDATE skills SET name');
    setBridgeTransport(transport);
    render(<CategoriesPage />);
    await user.click(within(section('Skills')).getByRole('button', { name: 'Edit Kotlin' }));
    const dialog = await screen.findByRole('dialog', { name: 'Edit Skill' });
    await user.type(within(dialog).getByLabelText('Skill Name'), '2');
    const save = within(dialog).getByRole('button', { name: 'Save' });
    await user.click(save);
    await transport.waitForHeld(1);
    expect(save).toBeDisabled();
    await user.click(save);
    await transport.held[0].release();
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(transport.held).toHaveLength(1);
    await within(section('Skills')).findByText('Kotlin2');
    // the edited skill is forgotten: "Add Skill" opens an empty dialog
    await user.click(within(section('Skills')).getByRole('button', { name: 'Add Skill' }));
    const added = await screen.findByRole('dialog', { name: 'New Skill' });
    expect(within(added).getByLabelText('Skill Name')).toHaveValue('');
  });

  // The dialog stays open with what was typed and says why; nothing is stored.
  it.each([
    {
      what: 'a skill category named like another one in other letters',
      open: { section: 'Skill Categories', button: 'Add Category', dialog: 'New Category' },
      field: 'Category Name',
      typed: 'devops & CLOUD',
      confirm: 'Create',
      sentence: 'A skill category named "devops & CLOUD" already exists',
      count: "SELECT COUNT(*) AS n FROM skill_categories WHERE lower(name) = 'devops & cloud'",
    },
    {
      what: 'a skill named like another one in other letters',
      open: { section: 'Skills', button: 'Add Skill', dialog: 'New Skill' },
      field: 'Skill Name',
      typed: 'TYPESCRIPT',
      confirm: 'Create',
      sentence: 'A skill named "TYPESCRIPT" already exists',
      count: "SELECT COUNT(*) AS n FROM skills WHERE lower(name) = 'typescript'",
    },
  ])('refuses $what in the dialog', async ({ open, field, typed, confirm, sentence, count }) => {
    const user = userEvent.setup();
    const db = await getDatabase();
    await db.execute(
      "INSERT OR IGNORE INTO skill_categories (name, sort_order) VALUES ('DevOps & Cloud', 5)",
    );
    await db.execute(
      "INSERT OR IGNORE INTO skills (name, category, color) VALUES ('TypeScript', 'General', '#6366f1')",
    );
    render(<CategoriesPage />);
    await within(section('Skills')).findByText('TypeScript');
    await within(section('Skill Categories')).findByText('DevOps & Cloud');
    vi.mocked(toast.error).mockClear();
    await user.click(within(section(open.section)).getByRole('button', { name: open.button }));
    const dialog = await screen.findByRole('dialog', { name: open.dialog });
    await user.type(within(dialog).getByLabelText(field), typed);
    await user.click(within(dialog).getByRole('button', { name: confirm }));
    await waitFor(() => expect(toast.error).toHaveBeenCalledWith(sentence, expect.anything()));
    expect(screen.getByRole('dialog', { name: open.dialog })).toBe(dialog);
    expect(within(dialog).getByLabelText(field)).toHaveValue(typed);
    expect(await select(count)).toEqual([{ n: 1 }]);
  });

  it('saves a skill without a category as "General", and the add buttons always open empty', async () => {
    const user = userEvent.setup();
    await useSkillStore.getState().createSkill('Go', 'General', '#10b981', null);
    render(<CategoriesPage />);
    const skills = section('Skills');
    await within(skills).findByText('Go');
    // open an existing skill, cancel, then add: the dialog is a new, empty one
    await user.click(within(skills).getByRole('button', { name: 'Edit Go' }));
    let dialog = await screen.findByRole('dialog', { name: 'Edit Skill' });
    expect(within(dialog).getByLabelText('Skill Name')).toHaveValue('Go');
    await user.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    await user.click(within(skills).getByRole('button', { name: 'Add Skill' }));
    dialog = await screen.findByRole('dialog', { name: 'New Skill' });
    expect(within(dialog).getByLabelText('Skill Name')).toHaveValue('');
    await user.type(within(dialog).getByLabelText('Skill Name'), 'Rust');
    await user.click(within(dialog).getByRole('button', { name: 'Create' }));
    await waitFor(() =>
      expect(within(skills).getByRole('group', { name: 'General' })).toHaveTextContent('Rust'),
    );
    expect(await select("SELECT category, category_id FROM skills WHERE name = 'Rust'")).toEqual([
      { category: 'General', category_id: null },
    ]);
  });
});
