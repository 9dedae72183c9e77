// The keys the allocation grid understands, as the About box lists them: read
// from the grid's command table, "Mod" written as the platform's modifier.
import { modifierKeySymbol } from '../app/platform';
import { gridCommands, type ShortcutGroupName } from '../grid/gridCommands';

export interface Shortcut {
  keys: string[];
  /** Whether the keys are pressed together ("Shift+Tab") rather than each on its own ("← → ↑ ↓"). */
  together: boolean;
  label: string;
}

export interface ShortcutGroup {
  name: string;
  shortcuts: Shortcut[];
}

const groupOrder: readonly ShortcutGroupName[] = ['Navigation', 'Editing', 'Other'];

export function buildShortcutGroups(mod: string): ShortcutGroup[] {
  return groupOrder.map((name) => ({
    name,
    shortcuts: gridCommands.flatMap(({ shortcut, keys, anyOfKeys }) =>
      shortcut?.group === name
        ? [
            {
              keys: (keys ?? []).map((key) => (key === 'Mod' ? mod : key)),
              together: !anyOfKeys,
              label: shortcut.description,
            },
          ]
        : [],
    ),
  }));
}

export const shortcutGroups: ShortcutGroup[] = buildShortcutGroups(modifierKeySymbol);
