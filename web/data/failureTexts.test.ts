// What the user reads for the failures SQLite and the JSON parser report.
import { describe, expect, it } from 'vitest';
import { failureSentence } from './failureTexts';

const db = (code: number, text: string) => `error returned from database: (code: ${code}) ${text}`;

/** Raw words that must never reach a toast. */
const rawWords =
  /UNIQUE constraint|FOREIGN KEY constraint|error returned from database|JSON Parse|Unexpected token|code: \d+/;

describe('failureSentence', () => {
  it.each([
    {
      raw: db(2067, 'UNIQUE constraint failed: skill_categories.name'),
      shown: 'A skill category of that name already exists.',
    },
    {
      raw: db(2067, 'UNIQUE constraint failed: skills.name'),
      shown: 'A skill of that name already exists.',
    },
    {
      raw: db(2067, 'UNIQUE constraint failed: public_holidays.planner_id, public_holidays.date'),
      shown: 'This planner already has a public holiday on that date.',
    },
    {
      raw: db(2067, 'UNIQUE constraint failed: periods.name'),
      shown: 'A record with the same name or key already exists.',
    },
    {
      raw: db(787, 'FOREIGN KEY constraint failed'),
      shown: 'What this belongs to no longer exists; it may have been deleted meanwhile.',
    },
    {
      raw: db(275, 'CHECK constraint failed: end_date >= start_date'),
      shown: 'The last day is before the first day.',
    },
    {
      raw: db(275, 'CHECK constraint failed: proficiency BETWEEN 1 AND 5'),
      shown: 'A proficiency must be from 1 to 5.',
    },
    {
      raw: db(1299, 'NOT NULL constraint failed: teams.name'),
      shown: 'A required value is missing.',
    },
    { raw: db(5, 'database is locked'), shown: 'The database is busy; try again in a moment.' },
    {
      raw: db(13, 'database or disk is full'),
      shown: 'The disk is full; free some space and try again.',
    },
    {
      raw: db(1811, 'raise from a trigger'),
      shown: 'The database could not complete the change (raise from a trigger).',
    },
    {
      raw: new Error(db(8, 'attempt to write a readonly database')),
      shown: 'The database file is read-only, so nothing could be stored.',
    },
    {
      raw: new SyntaxError("JSON Parse error: Expected '}'"),
      shown: 'The data is not complete JSON (it ends early or is damaged).',
    },
    {
      raw: new SyntaxError('Unexpected end of JSON input'),
      shown: 'The data is not complete JSON (it ends early or is damaged).',
    },
  ])('$raw', ({ raw, shown }) => {
    const sentence = failureSentence(raw);
    expect(sentence).toBe(shown);
    expect(sentence).not.toMatch(rawWords);
  });

  it.each([
    'Invalid file: not a Brenvale export file.',
    'failed to read file as text at path: /x.brvx with error: No such file',
    '',
  ])('keeps the app’s own text "%s" as it stands', (text) => {
    expect(failureSentence(new Error(text))).toBe(text);
  });
});
