// The grid's commands are declared once and read in three places: the key
// handler, the cell menu and the About box's list. These tests hold the three
// to the table, so that a binding added or changed in it shows everywhere.
import '@testing-library/jest-dom/vitest';
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { keyCombination } from '../app/platform';
import { useAllocationStore } from '../data/allocationStore';
import { CellMap } from '../model/cellMap';
import { buildShortcutGroups } from '../shell/shortcutGroups';
import { CellContextMenu } from './CellContextMenu';
import {
  commandForKey,
  gridCommands,
  menuSections,
  type GridCommand,
  type GridKeyEvent,
} from './gridCommands';
import { useGridStore } from './gridStore';

afterEach(cleanup);

const keyNames: Record<string, string> = {
  '←': 'ArrowLeft',
  '→': 'ArrowRight',
  '↑': 'ArrowUp',
  '↓': 'ArrowDown',
  Esc: 'Escape',
};

/** The key presses the written keys stand for: one per key of a list of alternatives. */
function pressesOf(command: GridCommand, modKey: 'ctrlKey' | 'metaKey'): GridKeyEvent[] {
  const keys = command.keys!;
  const shift = keys.includes('Shift');
  const mod = keys.includes('Mod');
  const others = keys.filter((key) => key !== 'Shift' && key !== 'Mod');
  // Pressed together, the last key is the one pressed with the modifiers.
  const pressed = command.anyOfKeys ? others : others.slice(-1);
  return pressed.map((key) => {
    let name = keyNames[key] ?? key;
    if (name.length === 1) name = shift ? name.toUpperCase() : name.toLowerCase();
    return {
      key: name,
      shiftKey: shift,
      ctrlKey: mod && modKey === 'ctrlKey',
      metaKey: mod && modKey === 'metaKey',
      preventDefault: () => {},
    };
  });
}

const keyed = gridCommands.filter((command) => command.matchesKey);

describe('the key handler', () => {
  it.each(keyed.map((command) => [command.id, command] as const))(
    '%s runs from the keys the table writes for it, with Control or Command',
    (_id, command) => {
      for (const modKey of ['ctrlKey', 'metaKey'] as const) {
        const presses = pressesOf(command, modKey);
        expect(presses.length).toBeGreaterThan(0);
        for (const press of presses) expect(commandForKey(press)).toBe(command);
      }
    },
  );

  it('gives every key binding a line in the About box, and every command a way to run', () => {
    for (const command of gridCommands) {
      if (command.matchesKey) expect(command.shortcut, command.id).toBeDefined();
      expect(Boolean(command.shortcut || command.menu), command.id).toBe(true);
      expect(Boolean(command.perform || command.onKey || !command.matchesKey), command.id).toBe(
        true,
      );
    }
  });
});

describe('the About box', () => {
  it('lists each command with a line under its group, its keys as the table writes them', () => {
    const groups = buildShortcutGroups('⌘');
    const listed = groups.flatMap((group) =>
      group.shortcuts.map((s) => [group.name, s.label, s.keys.join(s.together ? '+' : ' ')]),
    );
    const expected = gridCommands.flatMap((command) =>
      command.shortcut
        ? [
            [
              command.shortcut.group,
              command.shortcut.description,
              (command.keys ?? [])
                .map((key) => (key === 'Mod' ? '⌘' : key))
                .join(command.anyOfKeys ? ' ' : '+'),
            ],
          ]
        : [],
    );
    expect(listed).toEqual(expected);
    expect(groups.map((group) => group.name)).toEqual(['Navigation', 'Editing', 'Other']);
  });
});

describe('the cell menu', () => {
  it('shows every menu command in its section, with the shortcut its key binding has', () => {
    useAllocationStore.setState({
      allocations: CellMap.empty<number>(),
      categories: [],
      periods: [],
    });
    useGridStore.setState({
      contextMenu: { x: 10, y: 10, memberId: 1, periodId: 1 },
      clipboard: null,
    });
    render(<CellContextMenu />);
    const items = screen.getAllByRole('menuitem');
    const menuCommands = menuSections().flat();
    expect(items.map((item) => item.textContent)).toEqual(
      menuCommands.map(
        (command) =>
          ` ${command.menu!.label}` + (command.keys ? ` ${keyCombination(command.keys)}` : ''),
      ),
    );
    expect(screen.getAllByRole('separator')).toHaveLength(menuSections().length - 1);
    // Every command with a key binding that acts on a cell is also in the menu.
    for (const command of gridCommands) {
      if (command.perform && command.matchesKey) expect(menuCommands).toContain(command);
    }
  });
});
