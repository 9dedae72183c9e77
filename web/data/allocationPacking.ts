// Reads the packed allocations that `dbListAllocationValues` asks SQLite for:
// numbers joined by ",", each either one allocation packed into 53 bits or a
// negated row id of a row that does not pack. Read digit by digit, they make
// no text per value.
import { FIRST_LIMIT, SECOND_LIMIT, type NumberedCells } from './numberedCells';

const COMMA = 44;
const MINUS = 45;
const ZERO = 48;

const PERCENTAGES = 128;
/** Period and category, the last 28 bits before the percentage: the pair as the cells keep it. */
const PAIRS = FIRST_LIMIT * SECOND_LIMIT;

/**
 * Stores each packed allocation of `text` in the cells of its member, and
 * collects the row ids of the rows that came unpacked into `rowIds`.
 */
export function unpackAllocations(
  text: string,
  cellsOf: (memberId: number) => NumberedCells<number>,
  rowIds: number[],
): void {
  let memberId = -1;
  let cells: NumberedCells<number> | null = null;
  for (let i = 0; i < text.length; i++) {
    const negative = text.charCodeAt(i) === MINUS;
    if (negative) i++;
    let value = 0;
    for (let code: number; i < text.length && (code = text.charCodeAt(i)) !== COMMA; i++) {
      value = value * 10 + (code - ZERO);
    }
    if (negative) {
      rowIds.push(value);
      continue;
    }
    const percentage = value % PERCENTAGES;
    value = (value - percentage) / PERCENTAGES;
    const pair = value % PAIRS;
    const member = (value - pair) / PAIRS;
    // A member's rows mostly follow one another in row id order.
    if (member !== memberId || !cells) cells = cellsOf((memberId = member));
    cells.setPair(pair, percentage);
  }
}
