import { describe, expect, it } from 'vitest';
import { undoneMessage } from '../texts/grid';

describe('undoneMessage', () => {
  it.each([
    [{ restored: 14, skipped: 0 }, 'Undone'],
    [{ restored: 12, skipped: 2 }, 'Undid 12 changes; 2 no longer apply'],
    [{ restored: 1, skipped: 1 }, 'Undid 1 change; 1 no longer applies'],
    [{ restored: 0, skipped: 7 }, 'Undid 0 changes; 7 no longer apply'],
  ])('%o reads %s', (outcome, message) => {
    expect(undoneMessage(outcome)).toBe(message);
  });
});
