// Placeholder until the page's bridge bindings land.
export function invoke<T>(op: string, args: Record<string, unknown> = {}): Promise<T> {
  void args;
  return Promise.reject(new Error(`no bridge for ${op}`));
}
