// The keys the allocation grid understands, as the About box lists them
// (display text only; the grid's own key handling lives with the grid).
import { modifierKeySymbol } from '../app/platform';

export interface Shortcut {
  keys: string[];
  label: string;
}

export interface ShortcutGroup {
  name: string;
  shortcuts: Shortcut[];
}

export function buildShortcutGroups(mod: string): ShortcutGroup[] {
  return [
    {
      name: 'Navigation',
      shortcuts: [
        { keys: ['←', '→', '↑', '↓'], label: 'Move between cells' },
        { keys: ['Tab'], label: 'Next cell' },
        { keys: ['Shift', 'Tab'], label: 'Previous cell' },
        { keys: ['Enter / Space'], label: 'Open allocation popover' },
        { keys: ['Esc'], label: 'Close popover / deselect' },
      ],
    },
    {
      name: 'Editing',
      shortcuts: [
        { keys: [mod, 'C'], label: 'Copy cell allocation' },
        { keys: [mod, 'V'], label: 'Paste allocation' },
        { keys: [mod, 'Shift', 'R'], label: 'Fill right (to end of row)' },
      ],
    },
    {
      name: 'Other',
      shortcuts: [{ keys: ['Right-click'], label: 'Context menu (copy, paste, fill, clear)' }],
    },
  ];
}

export const shortcutGroups: ShortcutGroup[] = buildShortcutGroups(modifierKeySymbol);
