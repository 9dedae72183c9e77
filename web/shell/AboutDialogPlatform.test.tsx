// The About box's wording on each platform, decided when the page loads its
// modules. Each case loads them afresh, so these cases live apart from the
// other About box tests: a dynamic import there would meet this file's fresh
// module registry (and a bridge without its transport).
import '@testing-library/jest-dom/vitest';
import { useState } from 'react';
import { cleanup, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { setupDevhost } from '../test-support/devhost';
import type { AboutDialog } from './AboutDialog';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn(), info: vi.fn() } }));

const host = setupDevhost();

afterEach(cleanup);

/** Keeps the box mounted, as the header does. */
function Header({ Dialog }: { Dialog: typeof AboutDialog }) {
  const [open, setOpen] = useState(true);
  return <Dialog open={open} onOpenChange={setOpen} />;
}

const dialog = () => screen.getByRole('dialog', { name: 'Brenvale' });

describe('the platform wording', () => {
  const realPlatform = Object.getOwnPropertyDescriptor(navigator, 'platform');
  afterEach(() => {
    if (realPlatform) Object.defineProperty(navigator, 'platform', realPlatform);
    else delete (navigator as { platform?: string }).platform;
    vi.resetModules();
  });

  it.each([
    ['MacIntel', '⌘', 'Show in Finder'],
    ['macOS', '⌘', 'Show in Finder'],
    ['Win32', 'Ctrl', 'Show in Explorer'],
    ['Linux x86_64', 'Ctrl', 'Show in Files'],
    ['', 'Ctrl', 'Show in Files'],
  ])('on platform %s the modifier is %s and the reveal reads %s', async (platform, mod, reveal) => {
    Object.defineProperty(navigator, 'platform', { value: platform, configurable: true });
    // The wording is decided when the page loads its modules.
    vi.resetModules();
    const bridge = await import('../bridge/invoke');
    bridge.setBridgeTransport(host().transport);
    const { AboutDialog: Fresh } = await import('./AboutDialog');
    const user = userEvent.setup();
    render(<Header Dialog={Fresh} />);
    expect(within(dialog()).getByRole('button', { name: reveal })).toBeInTheDocument();
    await user.click(within(dialog()).getByRole('tab', { name: 'Keyboard Shortcuts' }));
    const editing = within(within(dialog()).getByRole('region', { name: 'Editing' }))
      .getAllByRole('listitem')
      .map((row) => row.textContent);
    expect(editing).toEqual([
      `Copy cell allocation${mod}+C`,
      `Paste allocation${mod}+V`,
      `Fill right (to end of row)${mod}+Shift+R`,
    ]);
  });
});
