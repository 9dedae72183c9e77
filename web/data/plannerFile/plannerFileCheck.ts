// The checks a planner file passes before anything of it is stored: the
// file's schema, then that every text in it can be stored. The first problem
// found is the error.
import * as v from 'valibot';
import {
  firstProblem,
  plannerContentSchema,
  plannerFileHeaderSchema,
  shown,
  type PlannerFile,
} from './plannerFileSchema';

export const INVALID_FILE_PREFIX = 'Invalid .brvx file: ';

const fail = (detail: string): never => {
  throw new Error(INVALID_FILE_PREFIX + detail);
};

/** The checks of the file's header: its format tag, then its version. */
export function checkPlannerFileHeader(file: unknown): void {
  const result = v.safeParse(plannerFileHeaderSchema, file, { abortEarly: true });
  if (!result.success) throw new Error(result.issues[0].message);
}

/**
 * The file's content as the checks read it, or a throw of "Invalid .brvx
 * file: …" at the first failed check: first the structure, the references and
 * the members' values the format is read by, then the type and range of every
 * other stored value, then that its texts can be stored.
 */
export function validatePlannerFile(file: unknown): Pick<PlannerFile, 'planner'> {
  const result = v.safeParse(plannerContentSchema(file), file, { abortEarly: false });
  if (!result.success) return fail(firstProblem(result.issues));
  checkTextsStorable((file as { planner: unknown }).planner);
  return result.output;
}

// A UTF-16 surrogate without its partner: no UTF-8 text can carry it.
const LONE_SURROGATES = /\p{Surrogate}/gu;
const LONE_SURROGATE = /\p{Surrogate}/u;

/**
 * Every text of the planner can be stored: a file may spell a lone surrogate
 * as a JSON escape ("\ud800"), which the database cannot hold. Walks the
 * values without recursion, so a deeply nested file cannot exhaust the stack.
 */
function checkTextsStorable(planner: unknown): void {
  const pending: unknown[] = [planner];
  while (pending.length > 0) {
    const value = pending.pop();
    if (typeof value === 'string') {
      // Tested before anything is replaced: a copy of every text of a large file is costly.
      if (LONE_SURROGATE.test(value))
        fail(
          `the file holds text that cannot be stored ("${shown(value.replace(LONE_SURROGATES, '\uFFFD'))}").`,
        );
    } else if (typeof value === 'object' && value !== null) {
      // Onto the stack last first, so texts are met in file order.
      const inner = Object.values(value);
      for (let i = inner.length - 1; i >= 0; i--) pending.push(inner[i]);
    }
  }
}
