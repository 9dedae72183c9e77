// Names the user gives records: two names are one when they differ only in
// letter case, so "DevOps" and "devops" cannot stand side by side.

/** Whether another record (not the one with `exceptId`) already carries the name, letter case aside. */
export function nameTaken(
  records: readonly { readonly id: number; readonly name: string }[],
  name: string,
  exceptId?: number,
): boolean {
  const wanted = name.toLowerCase();
  return records.some((r) => r.id !== exceptId && r.name.toLowerCase() === wanted);
}
