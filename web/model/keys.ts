// Keys of the in-memory cell maps: ids in decimal joined by "-".

export function allocationKey(memberId: number, periodId: number, categoryId: number): string {
  return `${memberId}-${periodId}-${categoryId}`;
}

export interface AllocationKeyParts {
  memberId: number;
  periodId: number;
  categoryId: number;
}

/** Splits an `allocationKey` back into its three ids. */
export function parseAllocationKey(key: string): AllocationKeyParts {
  const [memberId, periodId, categoryId] = key.split('-').map(Number);
  return { memberId, periodId, categoryId };
}

export function projectAllocationKey(
  memberId: number,
  periodId: number,
  projectId: number,
): string {
  return `${memberId}-${periodId}-${projectId}`;
}

/** One cell of the grid; also the key of cell notes. */
export function cellKey(memberId: number, periodId: number): string {
  return `${memberId}-${periodId}`;
}

/** The member id of any of the keys above (the part before the first "-"). */
export function memberIdOfKey(key: string): number {
  return Number(key.slice(0, key.indexOf('-')));
}
