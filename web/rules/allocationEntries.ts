// How many in-memory allocation entries belong to some members: what a delete
// confirmation counts.
import { memberIdOfKey } from '../model/keys';
import type { AllocationMap } from '../model/types';

/** Entries of the in-memory category allocations that belong to one of the members. */
export function countAllocationEntries(
  allocations: AllocationMap,
  memberIds: ReadonlySet<number>,
): number {
  let count = 0;
  for (const key of allocations.keys()) {
    if (memberIds.has(memberIdOfKey(key))) count += 1;
  }
  return count;
}
