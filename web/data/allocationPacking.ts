// The packed allocations that `dbListAllocationValues` asks SQLite for:
// numbers joined by ",", each either one allocation packed into 53 bits or a
// negated row id of a row that does not pack. The SQL that packs them and the
// reader below share one layout. Read digit by digit, they make no text per
// value.
import { FIRST_LIMIT, SECOND_LIMIT, type NumberedCells } from './numberedCells';

const COMMA = 44;
const MINUS = 45;
const ZERO = 48;

const PERCENTAGES = 128;
/** Period and category, the last 28 bits before the percentage: the pair as the cells keep it. */
const PAIRS = FIRST_LIMIT * SECOND_LIMIT;

/**
 * One allocation `a` as one whole number: member (18 bits), period (18 bits),
 * category (10 bits) and whole percentage (7 bits) make 53 bits, the most a
 * page number holds exactly; period and category are the pair as
 * `NumberedCells` keeps it. A row whose ids do not fit (the bit test: each id
 * below 2^18, the category shifted up by 8 below it too) or whose percentage
 * is not a whole number from 0 to 127 (a fraction, or a value the schema's
 * check would refuse, written by another tool) comes as its row id, negated,
 * and is read as a row.
 */
export const PACKED_OR_ROW_ID =
  'CASE WHEN a.percentage = CAST(a.percentage AS INTEGER) ' +
  `AND a.percentage >= 0 AND a.percentage < ${PERCENTAGES} ` +
  'AND ((a.member_id | a.period_id | (a.category_id << 8)) >> 18) = 0 ' +
  `THEN ((a.member_id * ${FIRST_LIMIT} + a.period_id) * ${SECOND_LIMIT} + a.category_id) * ${PERCENTAGES} + ` +
  'CAST(a.percentage AS INTEGER) ELSE -a.id END';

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
