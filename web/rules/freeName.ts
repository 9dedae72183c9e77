// A name beside others that it must not repeat: the name itself when no other bears it,
// else the first of "name (2)", "name (3)", … that is free. Letter case does not tell names
// apart: "Plan" and "plan" read as one in a list.

export function freeName(name: string, takenNames: Iterable<string>): string {
  const taken = new Set([...takenNames].map((n) => n.toLowerCase()));
  let free = name;
  for (let copy = 2; taken.has(free.toLowerCase()); copy++) free = `${name} (${copy})`;
  return free;
}
