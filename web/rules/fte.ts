// The FTE a member may hold: from 0 to 2 (1 is full time). The dialogs, the
// roster import and the planner file all hold members to this one range, so
// whatever is stored can be exported and read back.

export const MIN_FTE = 0;
export const MAX_FTE = 2;

export function isValidFte(fte: number): boolean {
  return Number.isFinite(fte) && fte >= MIN_FTE && fte <= MAX_FTE;
}
