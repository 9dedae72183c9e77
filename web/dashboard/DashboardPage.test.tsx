// The page's own buttons and queries, with the data layer and the exports stubbed.
import '@testing-library/jest-dom/vitest';
import { act, cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { usePlannerStore } from '../data/plannerStore';
import { useProjectStore } from '../data/projectStore';
import type { Planner } from '../model/types';
import { exportPlannerFileAction } from '../app/fileActions';
import { DashboardPage } from './DashboardPage';
import { dbDashboardTotals } from '../data/dashboardTotals';

vi.mock('../app/fileActions', () => ({ exportPlannerFileAction: vi.fn() }));
vi.mock('../data/skills', () => ({ dbSkillsMatrix: vi.fn(() => Promise.resolve([])) }));
vi.mock('../data/dashboardTotals', () => ({
  emptyDashboardTotals: { periodTotals: [], teamUtilization: [] },
  dbDashboardTotals: vi.fn(() => Promise.resolve({ periodTotals: [], teamUtilization: [] })),
}));

const planner: Planner = {
  id: 7,
  name: 'Q3',
  view_type: 'sprint',
  sprint_length_days: 14,
  start_date: '2026-01-05',
  created_at: '',
  updated_at: '',
  auto_fill_default: 1,
};

const loadProjects = vi.fn(() => Promise.resolve());

beforeEach(() => {
  usePlannerStore.setState({ planners: [planner], activePlannerId: planner.id });
  useProjectStore.setState({ load: loadProjects });
});
afterEach(() => {
  cleanup();
  vi.clearAllMocks();
});

describe('DashboardPage', () => {
  it('shows the cards and "No Data Yet" for a planner without data', async () => {
    render(<DashboardPage />);
    expect(await screen.findByText('No Data Yet')).toBeInTheDocument();
    expect(screen.getByText('Total Members').previousSibling).toHaveTextContent('0');
    expect(vi.mocked(dbDashboardTotals)).toHaveBeenCalledWith(planner.id);
    expect(loadProjects).toHaveBeenCalledWith(planner.id);
  });

  it('says it is loading, not "No Data Yet", until both queries have answered', async () => {
    let answerTotals = () => {};
    vi.mocked(dbDashboardTotals).mockImplementationOnce(
      () =>
        new Promise((resolve) => {
          answerTotals = () => resolve({ periodTotals: [], teamUtilization: [] });
        }),
    );
    render(<DashboardPage />);
    expect(screen.getByRole('status')).toHaveTextContent('Loading...');
    // The matrix answers at once; the totals are still on their way.
    await act(() => Promise.resolve());
    expect(screen.getByRole('status')).toHaveTextContent('Loading...');
    expect(screen.queryByText('No Data Yet')).not.toBeInTheDocument();
    await act(() => {
      answerTotals();
      return Promise.resolve();
    });
    expect(await screen.findByText('No Data Yet')).toBeInTheDocument();
    expect(screen.queryByRole('status')).not.toBeInTheDocument();
  });

  it('is busy while the planner file is exported, however the export ends', async () => {
    let finish = () => {};
    vi.mocked(exportPlannerFileAction).mockImplementation(
      () => new Promise<void>((resolve) => (finish = resolve)),
    );
    render(<DashboardPage />);
    await userEvent.click(screen.getByRole('button', { name: '.brvx' }));
    const busy = screen.getByRole('button', { name: 'Exporting...' });
    expect(busy).toHaveAttribute('aria-disabled', 'true');
    expect(busy).toHaveAttribute('aria-busy', 'true');
    // It keeps the keyboard focus while at work, and a second press starts nothing.
    expect(busy).toHaveFocus();
    await userEvent.click(busy);
    expect(exportPlannerFileAction).toHaveBeenCalledTimes(1);
    expect(exportPlannerFileAction).toHaveBeenCalledWith(planner.id, 'Q3');
    await act(() => {
      finish();
      return Promise.resolve();
    });
    expect(screen.getByRole('button', { name: '.brvx' })).not.toHaveAttribute('aria-disabled');
  });
});
