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
 * other stored value, then that its texts can be stored. `fromText`, the JSON
 * text the file was parsed from, spares walking every text of a file that
 * cannot hold one that cannot be stored.
 */
export function validatePlannerFile(
  file: unknown,
  { fromText }: { fromText?: string } = {},
): Pick<PlannerFile, 'planner'> {
  const result = v.safeParse(plannerContentSchema(file), file, { abortEarly: false });
  if (!result.success) return fail(firstProblem(result.issues));
  if (fromText === undefined || mayHoldUnstorable(fromText)) {
    checkTextsStorable((file as { planner: unknown }).planner);
  }
  return result.output;
}

// A UTF-16 surrogate without its partner: no UTF-8 text can carry it. And
// U+0000, which a text read out of the file's rows inside SQLite ends at.
// eslint-disable-next-line no-control-regex -- U+0000 is the character looked for
const UNSTORABLE_CHARS = /[\p{Surrogate}\u0000]/gu;
// eslint-disable-next-line no-control-regex -- as above
const UNSTORABLE_CHAR = /[\p{Surrogate}\u0000]/u;
/**
 * Whether a parsed text may hold a lone surrogate or U+0000: only if its JSON
 * text holds one, or a "\u" escape (a text's characters are those between its
 * quotes, so a surrogate alone in a text stands alone in the JSON text too).
 * The engine's own scans of the file's text cost a fraction of walking its
 * hundreds of thousands of texts, and of one regular expression over it.
 */
function mayHoldUnstorable(json: string): boolean {
  return !json.isWellFormed() || json.includes('\\u') || json.includes('\u0000');
}

/**
 * Every text of the planner can be stored: a file may spell a lone surrogate
 * as a JSON escape ("\ud800"), which the database cannot hold, or a U+0000
 * ("\u0000"), which would cut the text short. Walks the
 * values without recursion, so a deeply nested file cannot exhaust the stack.
 */
function checkTextsStorable(planner: unknown): void {
  const pending: unknown[] = [planner];
  while (pending.length > 0) {
    const value = pending.pop();
    if (typeof value === 'string') {
      // Tested before anything is replaced: a copy of every text of a large file is costly.
      if (UNSTORABLE_CHAR.test(value))
        fail(
          `the file holds text that cannot be stored ("${shown(value.replace(UNSTORABLE_CHARS, '\uFFFD'))}").`,
        );
    } else if (typeof value === 'object' && value !== null) {
      // Onto the stack last first, so texts are met in file order.
      const inner = Object.values(value);
      for (let i = inner.length - 1; i >= 0; i--) pending.push(inner[i]);
    }
  }
}
