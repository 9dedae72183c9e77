// How long a test waits for something that comes after host round trips. The
// suites run on machines with two cores and other work on them; a wait for the
// event itself ends as soon as it happens, so a long bound costs nothing when
// the machine is idle.

/**
 * The bound of every wait for an event (`waitFor`, `findBy…`, `vi.waitFor`,
 * `expect.poll`) in the unit suite; the setup file makes it their default.
 */
export const HOST_WAIT_MS = 10_000;
