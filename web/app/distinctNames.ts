// Accessible names for departments and teams that tell records of one name apart. A name that
// is unique stays as it is; a team name shared with another team takes its department
// ("Platform in Engineering"); and names that are still shared take their place among them
// ("Engineering (2 of 2)").

interface Named {
  id: number;
  name: string;
}

interface DepartmentTree extends Named {
  teams: readonly Named[];
}

/** Gives every label that more than one record carries its place among them. */
function numberShared(labels: Map<number, string>): Map<number, string> {
  const byLabel = new Map<string, number[]>();
  for (const [id, label] of labels) byLabel.set(label, [...(byLabel.get(label) ?? []), id]);
  const result = new Map(labels);
  for (const [label, ids] of byLabel) {
    if (ids.length < 2) continue;
    ids.forEach((id, index) => result.set(id, `${label} (${index + 1} of ${ids.length})`));
  }
  return result;
}

function sharedNames(records: readonly Named[]): Set<string> {
  const seen = new Set<string>();
  const shared = new Set<string>();
  for (const { name } of records) {
    if (seen.has(name)) shared.add(name);
    seen.add(name);
  }
  return shared;
}

export interface DistinctNames {
  departments: ReadonlyMap<number, string>;
  teams: ReadonlyMap<number, string>;
}

/** The accessible name of each department and team of the tree, by id, in tree order. */
export function distinctNames(departments: readonly DepartmentTree[]): DistinctNames {
  const departmentLabels = numberShared(new Map(departments.map((d) => [d.id, d.name])));
  const teams = departments.flatMap((d) => d.teams.map((team) => ({ team, department: d })));
  const shared = sharedNames(teams.map(({ team }) => team));
  const teamLabels = numberShared(
    new Map(
      teams.map(({ team, department }) => [
        team.id,
        shared.has(team.name)
          ? `${team.name} in ${departmentLabels.get(department.id) ?? department.name}`
          : team.name,
      ]),
    ),
  );
  return { departments: departmentLabels, teams: teamLabels };
}
