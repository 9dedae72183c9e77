// The sentence a user reads for a failure. The host answers a refused
// statement with SQLite's own text ("error returned from database: (code:
// 2067) UNIQUE constraint failed: skills.name") and a parser with its own;
// those stay in the console log, and the toast says what went wrong in the
// user's words. Any other text (the app's own messages, the file service's)
// is shown as it stands.

/** An error's message, a text unchanged, anything else as its JSON text. */
export function errorMessage(error: unknown): string {
  if (error instanceof Error) return error.message;
  if (typeof error === 'string') return error;
  try {
    // undefined (a rejection without a reason) gives no text
    return JSON.stringify(error) ?? '';
  } catch {
    // cyclic objects and BigInts have no JSON text
    return String(error);
  }
}

const DATABASE_PREFIX = 'error returned from database:';

/** What a second row of one unique key means, by the table and columns SQLite names. */
const uniqueSentences: Record<string, string> = {
  'skills.name': 'A skill of that name already exists.',
  'skill_categories.name': 'A skill category of that name already exists.',
  'public_holidays.planner_id, public_holidays.date':
    'This planner already has a public holiday on that date.',
  'allocations.member_id, allocations.period_id, allocations.category_id':
    'That cell already holds a value for this category.',
  'member_skills.member_id, member_skills.skill_id': 'The member already has that skill.',
};

/** Words of a CHECK constraint's text and what the refused value was. */
const checkSentences: readonly [RegExp, string][] = [
  [/end_date\s*>=\s*start_date/, 'The last day is before the first day.'],
  [/proficiency/, 'A proficiency must be from 1 to 5.'],
  [/percentage/, 'A percentage must be from 0 to 100.'],
  [/view_type/, 'The view type must be Sprint, Weekly or Monthly.'],
];

/** SQLite's primary result codes (the low byte of an extended code) a user can run into. */
const codeSentences: Record<number, string> = {
  5: 'The database is busy; try again in a moment.',
  6: 'The database is busy; try again in a moment.',
  8: 'The database file is read-only, so nothing could be stored.',
  10: 'The database file could not be read or written (a disk error).',
  11: 'The database file is damaged. Restore a backup from the data folder (About Brenvale).',
  13: 'The disk is full; free some space and try again.',
  14: 'The database file could not be opened.',
  26: 'The database file is damaged. Restore a backup from the data folder (About Brenvale).',
};

function constraintSentence(message: string): string | undefined {
  const unique = /UNIQUE constraint failed: (.+)$/.exec(message);
  if (unique) {
    return (
      uniqueSentences[unique[1].trim()] ?? 'A record with the same name or key already exists.'
    );
  }
  if (message.includes('FOREIGN KEY constraint failed')) {
    return 'What this belongs to no longer exists; it may have been deleted meanwhile.';
  }
  const check = /CHECK constraint failed: (.+)$/.exec(message);
  if (check) {
    const match = checkSentences.find(([words]) => words.test(check[1]));
    return match?.[1] ?? 'A value is outside the range allowed.';
  }
  if (message.includes('NOT NULL constraint failed')) return 'A required value is missing.';
  return undefined;
}

function databaseSentence(message: string): string {
  const constraint = constraintSentence(message);
  if (constraint) return constraint;
  const code = /\(code: (\d+)\)\s*/.exec(message);
  const primary = code ? Number(code[1]) & 0xff : undefined;
  const known = primary !== undefined ? codeSentences[primary] : undefined;
  if (known) return known;
  // Anything else keeps SQLite's own words, without the service's prefix and code.
  const words = code ? message.slice(code.index + code[0].length).trim() : '';
  return words
    ? `The database could not complete the change (${words}).`
    : 'The database could not complete the change.';
}

/** Whether the error is a JSON parser's (each engine words it differently). */
export function isJsonParseError(error: unknown): boolean {
  return error instanceof SyntaxError && /JSON/i.test(error.message);
}

/** The sentence shown for a failure: the user's words for SQLite's and parsers' texts. */
export function failureSentence(error: unknown): string {
  const message = errorMessage(error);
  if (isJsonParseError(error))
    return 'The data is not complete JSON (it ends early or is damaged).';
  if (message.includes(DATABASE_PREFIX) || constraintSentence(message) !== undefined) {
    return databaseSentence(message);
  }
  return message;
}
