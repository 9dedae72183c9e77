// The About box against the real dev host (version, links, the data file's
// reveal), with failures and held calls put in front of it.
import '@testing-library/jest-dom/vitest';
import { useState } from 'react';
import { join } from 'node:path';
import { cleanup, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';
import { toast } from 'sonner';
import { setBridgeTransport } from '../bridge/invoke';
import { failureSentence } from '../data/failureTexts';
import { controlledTransport } from '../test-support/controlledTransport';
import { setupDevhost } from '../test-support/devhost';
import packageJson from '../../package.json';
import { AboutDialog } from './AboutDialog';
import { revealLabel } from '../app/platform';
import { DEVELOPER_SITE_URL, PRODUCT_SITE_LABEL, PRODUCT_SITE_URL } from './siteLinks';
import { ERROR_TOAST_DURATION_MS } from '../data/errors';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn(), info: vi.fn() } }));

const host = setupDevhost();

let consoleError: MockInstance<typeof console.error>;

beforeEach(() => {
  setBridgeTransport(host().transport);
  vi.mocked(toast.error).mockClear();
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
});

afterEach(() => {
  cleanup();
  consoleError.mockRestore();
});

/** Keeps the box mounted, as the header does, with a way to open it again. */
function Header({ Dialog = AboutDialog }: { Dialog?: typeof AboutDialog }) {
  const [open, setOpen] = useState(true);
  return (
    <>
      <button onClick={() => setOpen(true)}>Open About</button>
      <Dialog open={open} onOpenChange={setOpen} />
    </>
  );
}

function withTransport() {
  const transport = controlledTransport(host().transport);
  setBridgeTransport(transport);
  return transport;
}

const dialog = () => screen.getByRole('dialog', { name: 'Brenvale' });

describe('the About box', () => {
  it('shows the running version and opens links and the data file through the host', async () => {
    const user = userEvent.setup();
    const before = window.location.href;
    render(<Header />);
    await waitFor(() =>
      expect(dialog()).toHaveAccessibleDescription(`Version ${packageJson.version}`),
    );
    expect(within(dialog()).getByRole('tab', { name: 'About' })).toHaveAttribute(
      'aria-selected',
      'true',
    );

    // The data folder's path stands as text to select and copy.
    expect(await within(dialog()).findByTestId('data-folder')).toHaveTextContent(host().configDir);
    await user.click(within(dialog()).getByRole('link', { name: PRODUCT_SITE_LABEL }));
    await user.click(within(dialog()).getByRole('link', { name: 'Tarnwick Ltd' }));
    await user.click(within(dialog()).getByRole('button', { name: revealLabel }));
    const dataFile = join(host().configDir, 'brenvale.db');
    await waitFor(async () => expect((await host().opened()).revealed.at(-1)).toBe(dataFile));
    const { urls } = await host().opened();
    expect(urls.slice(-2)).toEqual([PRODUCT_SITE_URL, DEVELOPER_SITE_URL]);
    expect(window.location.href).toBe(before);
    expect(consoleError).not.toHaveBeenCalled();
  });

  it('says "Version unavailable" when the host cannot tell the version', async () => {
    const transport = withTransport();
    transport.fail = (op) => (op === 'app.getVersion' ? new Error('no version') : null);
    render(<Header />);
    await waitFor(() => expect(transport.calls.map((c) => c.op)).toContain('app.getVersion'));
    expect(dialog()).toHaveAccessibleDescription('Version unavailable');
  });

  it.each(['path.appConfigDir', 'path.join', 'opener.revealItemInDir'])(
    'reports a reveal whose %s fails',
    async (failing) => {
      const user = userEvent.setup();
      const transport = withTransport();
      const refusal = new Error(`${failing} refused`);
      transport.fail = (op) => (op === failing ? refusal : null);
      const revealedBefore = (await host().opened()).revealed.length;
      render(<Header />);
      await user.click(within(dialog()).getByRole('button', { name: revealLabel }));
      await waitFor(() =>
        expect(consoleError).toHaveBeenCalledWith('Could not show the data folder:', refusal),
      );
      expect(toast.error).toHaveBeenCalledWith('Could not show the data folder', {
        description: failureSentence(refusal),
        duration: ERROR_TOAST_DURATION_MS,
      });
      const revealed = (await host().opened()).revealed.length;
      // Only a refusal after the host acted leaves a record behind.
      expect(revealed - revealedBefore).toBe(failing === 'opener.revealItemInDir' ? 1 : 0);
    },
  );

  it('is busy while its check runs, then reports the outcome and is ready again', async () => {
    const user = userEvent.setup();
    const transport = withTransport();
    transport.hold = (op) => op === 'updater.check';
    render(<Header />);
    await user.click(within(dialog()).getByRole('button', { name: 'Check for Updates' }));
    await transport.waitForHeld(1);
    const busy = within(dialog()).getByRole('button', { name: 'Checking…' });
    // Disabled for the pointer and assistive technology; it keeps the keyboard focus, which a
    // disabled button would drop to the page while the box stays open.
    expect(busy).toHaveAttribute('aria-disabled', 'true');
    expect(busy).toHaveAttribute('aria-busy', 'true');
    expect(busy).toHaveFocus();
    expect(within(dialog()).getByRole('status')).toHaveTextContent('Checking for updates…');
    expect(busy.querySelector('svg')).toHaveClass('animate-spin');
    await user.click(busy);
    expect(transport.held).toHaveLength(1);

    // This dev host has no update service: the check fails with its text.
    await transport.held[0].release();
    const ready = await within(dialog()).findByRole('button', { name: 'Check for Updates' });
    expect(ready).not.toHaveAttribute('aria-disabled');
    expect(ready).toHaveFocus();
    expect(ready.querySelector('svg')).not.toHaveClass('animate-spin');
    expect(toast.error).toHaveBeenCalledWith('Update check failed', {
      description: 'updates are not available in this build',
      duration: ERROR_TOAST_DURATION_MS,
    });
  });

  it('lists the grid keys by group and starts on "About" at every opening', async () => {
    const user = userEvent.setup();
    render(<Header />);
    await user.click(within(dialog()).getByRole('tab', { name: 'Keyboard Shortcuts' }));
    const groups = within(dialog()).getAllByRole('region');
    expect(groups.map((g) => g.getAttribute('aria-label'))).toEqual([
      'Navigation',
      'Editing',
      'Other',
    ]);
    const rows = within(groups[0])
      .getAllByRole('listitem')
      .map((row) => row.textContent);
    expect(rows).toEqual([
      'Move between cells←→↑↓',
      'Next cellTab',
      'Previous cellShift+Tab',
      'Open allocation popoverEnter / Space',
      'Close popover / deselectEsc',
    ]);

    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).toBeNull();
    await user.click(screen.getByRole('button', { name: 'Open About' }));
    expect(within(dialog()).getByRole('tab', { name: 'About' })).toHaveAttribute(
      'aria-selected',
      'true',
    );
  });
});
