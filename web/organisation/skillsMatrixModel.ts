// What the skills matrix draws: the same skill groups on every member card, and
// the members in the order of the organisation.
import type { Department, SkillMatrixRow, Team, TeamMember } from '../model/types';
import type { SkillGroup } from '../rules/skillGroups';

export interface MatrixMember {
  member: TeamMember;
  team: Team;
}

/** Every member: departments in order, their teams in order, each team's members in order. */
export function membersInOrder(departments: readonly Department[]): MatrixMember[] {
  return departments.flatMap((department) =>
    department.teams.flatMap((team) => team.members.map((member) => ({ member, team }))),
  );
}

/** One member's stored proficiencies by skill id. */
export type MemberLevels = ReadonlyMap<number, number>;

function sameLevels(a: MemberLevels, b: MemberLevels): boolean {
  if (a.size !== b.size) return false;
  for (const [skill, level] of a) if (b.get(skill) !== level) return false;
  return true;
}

/**
 * The proficiencies of each member, keeping the map of the previous read for
 * every member whose proficiencies it left unchanged, so that only the cards
 * of changed members need drawing again.
 */
export function levelsByMember(
  rows: readonly SkillMatrixRow[],
  previous: ReadonlyMap<number, MemberLevels> = new Map(),
): Map<number, MemberLevels> {
  const next = new Map<number, Map<number, number>>();
  for (const row of rows) {
    let levels = next.get(row.member_id);
    if (!levels) next.set(row.member_id, (levels = new Map<number, number>()));
    levels.set(row.skill_id, row.proficiency);
  }
  const result = new Map<number, MemberLevels>();
  for (const [member, levels] of next) {
    const before = previous.get(member);
    result.set(member, before && sameLevels(before, levels) ? before : levels);
  }
  return result;
}

/** Whether two groupings show the same skills in the same groups and order, drawn alike. */
export function sameGroups(a: readonly SkillGroup[], b: readonly SkillGroup[]): boolean {
  return (
    a.length === b.length &&
    a.every((group, i) => {
      const other = b[i];
      return (
        group.name === other.name &&
        group.skills.length === other.skills.length &&
        group.skills.every((skill, j) => {
          const o = other.skills[j];
          return skill.id === o.id && skill.name === o.name && skill.color === o.color;
        })
      );
    })
  );
}
