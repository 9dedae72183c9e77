import { beforeEach, describe, expect, it } from 'vitest';
import type { CellRef } from '../model/types';
import { focusAfterMove, useGridStore } from './gridStore';

const rows = [1, 2, 3];
const columns = [10, 20, 30];

describe('moveFocus', () => {
  beforeEach(() => {
    useGridStore.setState({ focusedCell: null, clipboard: null, clipboardSource: null });
  });

  const cases: Array<[string, CellRef | null, string, number[], number[], CellRef | undefined]> = [
    [
      'no focus: any direction takes the first cell',
      null,
      'left',
      rows,
      columns,
      { memberId: 1, periodId: 10 },
    ],
    ['no focus, no members: nothing', null, 'down', [], columns, undefined],
    ['no focus, no periods: nothing', null, 'down', rows, [], undefined],
    ['focus but lists empty: nothing', { memberId: 1, periodId: 10 }, 'down', rows, [], undefined],
    [
      'up in the first row stays',
      { memberId: 1, periodId: 20 },
      'up',
      rows,
      columns,
      { memberId: 1, periodId: 20 },
    ],
    [
      'left in the first column stays',
      { memberId: 2, periodId: 10 },
      'left',
      rows,
      columns,
      { memberId: 2, periodId: 10 },
    ],
    [
      'down in the last row stays',
      { memberId: 3, periodId: 20 },
      'down',
      rows,
      columns,
      { memberId: 3, periodId: 20 },
    ],
    [
      'right in the last column stays',
      { memberId: 2, periodId: 30 },
      'right',
      rows,
      columns,
      { memberId: 2, periodId: 30 },
    ],
    ['down', { memberId: 1, periodId: 20 }, 'down', rows, columns, { memberId: 2, periodId: 20 }],
    ['up', { memberId: 3, periodId: 20 }, 'up', rows, columns, { memberId: 2, periodId: 20 }],
    ['right', { memberId: 2, periodId: 10 }, 'right', rows, columns, { memberId: 2, periodId: 20 }],
    ['left', { memberId: 2, periodId: 30 }, 'left', rows, columns, { memberId: 2, periodId: 20 }],
    [
      'a member not in the rows: nothing',
      { memberId: 9, periodId: 10 },
      'down',
      rows,
      columns,
      undefined,
    ],
    [
      'a period not in the columns: nothing',
      { memberId: 1, periodId: 99 },
      'right',
      rows,
      columns,
      undefined,
    ],
    [
      'an unknown direction keeps the cell',
      { memberId: 2, periodId: 20 },
      'sideways',
      rows,
      columns,
      { memberId: 2, periodId: 20 },
    ],
  ];

  it.each(cases)('%s', (_name, focused, direction, rowOrder, columnOrder, expected) => {
    expect(focusAfterMove(focused, direction, rowOrder, columnOrder)).toEqual(expected);
    useGridStore.setState({ focusedCell: focused });
    useGridStore.getState().moveFocus(direction, rowOrder, columnOrder);
    expect(useGridStore.getState().focusedCell).toEqual(expected ?? focused);
  });

  it('at an edge stores a new record, so the cell takes the keyboard focus again', () => {
    const focused = { memberId: 1, periodId: 10 };
    useGridStore.setState({ focusedCell: focused });
    useGridStore.getState().moveFocus('up', rows, columns);
    const after = useGridStore.getState().focusedCell;
    expect(after).toEqual(focused);
    expect(after).not.toBe(focused);
  });

  it('keeps the clipboard when the focus moves or is cleared', () => {
    const clipboard = { allocations: [{ categoryId: 1, percentage: 40 }] };
    useGridStore.getState().setClipboard(clipboard, { memberId: 1, periodId: 10 });
    useGridStore.getState().moveFocus('down', rows, columns);
    useGridStore.getState().setFocusedCell(null);
    expect(useGridStore.getState().clipboard).toBe(clipboard);
    expect(useGridStore.getState().clipboardSource).toEqual({ memberId: 1, periodId: 10 });
  });
});
