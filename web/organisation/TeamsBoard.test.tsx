// The teams board of a large planner comes in steps: what it must show once
// every step is drawn, and the first drawing.
import '@testing-library/jest-dom/vitest';
import { cleanup, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { useTeamStore } from '../data/teamStore';
import { department, member, team } from '../test-support/records';
import { TeamsBoard } from './TeamsBoard';

afterEach(cleanup);

/** `teams` teams of one member in each department; a department of 0 teams stays empty. */
function organisation(teamsPerDepartment: number[]) {
  return teamsPerDepartment.map((teams, d) =>
    department(
      `Department ${d + 1}`,
      Array.from({ length: teams }, (_, t) =>
        team(`Team ${d + 1}.${t + 1}`, [member(`Member ${d}.${t}`)]),
      ),
    ),
  );
}

// By attribute, not by role: a role query on every poll would slow the drawing it waits for.
const teamLists = () =>
  [...document.querySelectorAll('ul[aria-label^="Members of "]')].map((list) =>
    list.getAttribute('aria-label'),
  );

describe('TeamsBoard', () => {
  it('draws every department and team in stored order, an empty department in its place', async () => {
    const departments = organisation([3, 0, 4, 1, 0]);
    useTeamStore.setState({ departments });
    render(<TeamsBoard />);
    const expected = departments.flatMap((d) => d.teams.map((t) => `Members of ${t.name}`));
    // The first drawing holds the first teams at once, across departments.
    expect(teamLists()).toEqual(expected.slice(0, 6));
    await waitFor(() => expect(teamLists()).toEqual(expected));
    // Each department, the empty ones too, under its heading with its own "Add Team" button.
    const sections = screen.getAllByRole('region');
    expect(sections.map((s) => s.getAttribute('aria-label'))).toEqual(
      departments.map((d) => d.name),
    );
    for (const [i, section] of sections.entries()) {
      expect(within(section).queryAllByRole('list').length).toBe(departments[i].teams.length);
      expect(within(section).getByRole('button', { name: 'Add Team' })).toBeInTheDocument();
    }
    expect(screen.queryByText(/Loading/)).not.toBeInTheDocument();
  });

  it('draws a team added after the board was complete', async () => {
    const departments = organisation([3, 2]);
    useTeamStore.setState({ departments });
    render(<TeamsBoard />);
    await waitFor(() => expect(teamLists()).toHaveLength(5));
    const [first, second] = departments;
    const added = { ...second, teams: [...second.teams, team('Added', [member('C')])] };
    useTeamStore.setState({ departments: [first, added] });
    await waitFor(() => expect(teamLists()).toHaveLength(6));
    expect(teamLists().at(-1)).toBe('Members of Added');
  });
});
