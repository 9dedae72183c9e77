import { describe, expect, it } from 'vitest';
import { distinctNames } from './distinctNames';

const tree = (...departments: [string, string[]][]) => {
  let id = 0;
  return departments.map(([name, teams]) => ({
    id: ++id,
    name,
    teams: teams.map((team) => ({ id: ++id * 100, name: team })),
  }));
};

function labels(departments: ReturnType<typeof tree>) {
  const names = distinctNames(departments);
  return {
    departments: departments.map((d) => names.departments.get(d.id)),
    teams: departments.flatMap((d) => d.teams.map((t) => names.teams.get(t.id))),
  };
}

describe('distinctNames', () => {
  it.each([
    [
      'unique names stay as they are',
      tree(['Engineering', ['Platform', 'Web']], ['Sales', ['Field']]),
      { departments: ['Engineering', 'Sales'], teams: ['Platform', 'Web', 'Field'] },
    ],
    [
      'a team name in two departments takes its department',
      tree(['Engineering', ['Platform']], ['Sales', ['Platform', 'Field']]),
      {
        departments: ['Engineering', 'Sales'],
        teams: ['Platform in Engineering', 'Platform in Sales', 'Field'],
      },
    ],
    [
      'names shared within one department take their place',
      tree(['Engineering', ['Platform', 'Platform']]),
      {
        departments: ['Engineering'],
        teams: ['Platform in Engineering (1 of 2)', 'Platform in Engineering (2 of 2)'],
      },
    ],
    [
      'two departments of one name, each with a team of one name',
      tree(['Ωμέγα', ['研究開発部門']], ['Ωμέγα', ['研究開発部門']]),
      {
        departments: ['Ωμέγα (1 of 2)', 'Ωμέγα (2 of 2)'],
        teams: ['研究開発部門 in Ωμέγα (1 of 2)', '研究開発部門 in Ωμέγα (2 of 2)'],
      },
    ],
  ])('%s', (_case, departments, expected) => {
    expect(labels(departments)).toEqual(expected);
  });
});
