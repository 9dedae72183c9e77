// The probe of the desktop benchmarks: run in the desktop window's own page
// (WebKitGTK, driven through WebKitWebDriver), it times one trusted input from
// the input's own time stamp (so the delay before the page handles it counts)
// until the frame that shows its change has been painted and the page is idle
// again, and the longest the main thread went without a frame meanwhile.
//
// WebKitGTK has no Long Tasks API; a frame is the one thing the page cannot
// skip, so the probe asks for every frame and takes the longest gap between
// two of them (the engine's style, layout and paint included) as the longest
// hold. Idle means five frames in a row came on time: work postponed to just
// after the frame (effects, what is drawn beyond the view) is counted.
import type { WebKitSession } from '../e2e/support/webkit-driver';

export const FRAME_MS = 1000 / 60;

/** The header's view buttons. */
export const NAV = 'nav[aria-label="Views"]';

/** The main area of the view shown (the grid's stays in the page, hidden, under another view). */
export const SHOWN_MAIN = 'main:not([aria-hidden]):not([hidden])';

/** What one probed input gave, in milliseconds from the input's time stamp. */
export interface Probed {
  /** Until the page handled the input (the input's own delay). */
  delay: number;
  /** Until the frame that shows the change had been painted. */
  shown: number;
  /** Until the page was idle again after it. */
  idle: number;
  /** The longest time without a frame, from the input until idle. */
  longest: number;
  /** Whether the page showed that it was loading while it took over a second. */
  loadingShown: boolean;
}

// arguments: the input event's name, the body of a function that is true once
// the change shows. Installs the probe; the input follows through the driver.
const ARM = `
const [input, check] = arguments;
const shows = new Function(check);
const QUIET_GAP = 1.3 * 1000 / 60;
const QUIET_FRAMES = 5;
// Empty live regions (those of drag and drop) are no loading indication.
const loading = () => [...document.querySelectorAll('${SHOWN_MAIN} [role="status"], ${SHOWN_MAIN} [aria-busy="true"]')]
  .some((e) => e.textContent.includes('Loading'));
let settle;
window.__probe = new Promise((done) => (settle = done));
let started = false;
// A change that never shows ends the probe with what it saw, not a hung benchmark.
const giveUp = setTimeout(() => {
  const current = document.querySelector('nav[aria-label="Views"] [aria-current="page"]')?.textContent;
  const statuses = [...document.querySelectorAll('${SHOWN_MAIN} [role="status"]')].map((e) => e.textContent);
  const what = started ? 'the change never showed' : 'no input came';
  settle({ failed: what + ' (view ' + current + ', statuses ' + JSON.stringify(statuses) + ', members ' +
    document.querySelectorAll('${SHOWN_MAIN} ul[aria-label^="Members of"] > li').length + ')' });
}, 240000);
addEventListener(input, function start(event) {
  if (!event.isTrusted) return;
  removeEventListener(input, start, true);
  started = true;
  const handled = performance.now();
  // The event's own stamp, where the engine gives a usable one.
  const stamp = event.timeStamp;
  const t0 = stamp > 0 && stamp <= handled && handled - stamp < 1000 ? stamp : handled;
  let last = t0;
  let longest = 0;
  let shown = null;
  let painted = null;
  let idleFrom = null;
  let quiet = 0;
  let loadingShown = false;
  // Whether the frame before this one showed a loading line.
  let loadingBefore = false;
  const frame = () => {
    const now = performance.now();
    const gap = now - last;
    last = now;
    if (painted === null) {
      longest = Math.max(longest, gap);
      if (shown === null) {
        const loadingNow = loading();
        if (now - t0 > 1000 && loadingNow) loadingShown = true;
        if (shows()) {
          // Its line goes in the frame that shows the view complete: it was shown until then.
          if (loadingBefore) loadingShown = true;
          shown = now;
          // A task after this frame's rendering: the frame has been painted.
          setTimeout(() => {
            painted = performance.now();
            idleFrom = painted;
          }, 0);
        }
        loadingBefore = loadingNow;
      }
      return void requestAnimationFrame(frame);
    }
    if (gap > QUIET_GAP) {
      longest = Math.max(longest, gap);
      idleFrom = now;
      quiet = 0;
    } else if (++quiet >= QUIET_FRAMES) {
      clearTimeout(giveUp);
      return void settle({
        delay: handled - t0,
        shown: painted - t0,
        idle: idleFrom - t0,
        longest,
        loadingShown,
      });
    }
    requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
}, { capture: true });
return true;`;

/** Installs the probe for the next trusted `input` (click, keydown); `check` is a function body. */
export async function arm(session: WebKitSession, input: string, check: string): Promise<void> {
  await session.execute(ARM, [input, check]);
}

/** The armed probe's figures, once the page is idle after the input. */
export async function probed(session: WebKitSession, what: string): Promise<Probed> {
  const result = await session.executeAsync<Probed | { failed: string }>(
    'const done = arguments[arguments.length - 1]; window.__probe.then(done);',
  );
  if ('failed' in result) throw new Error(`${what}: ${result.failed}`);
  if (process.env.BENCH_TRACE) console.log(what, JSON.stringify(result));
  return result;
}

/** Waits until the page has drawn `frames` frames in a row on time. */
export function quiet(session: WebKitSession, frames = 10): Promise<number> {
  return session.executeAsync<number>(
    `const [frames, done] = arguments;
     const started = performance.now();
     let last = started, run = 0;
     const frame = () => {
       const now = performance.now();
       run = now - last > 1.3 * 1000 / 60 ? 0 : run + 1;
       last = now;
       if (run >= frames || now - started > 60000) return done(now - started);
       requestAnimationFrame(frame);
     };
     requestAnimationFrame(frame);`,
    [frames],
  );
}

/** WebDriver's code of a key that is not a character. */
export const KEYS = {
  Escape: '\uE00C',
  Backspace: '\uE003',
  ArrowLeft: '\uE012',
  ArrowUp: '\uE013',
  ArrowRight: '\uE014',
  ArrowDown: '\uE015',
} as const;

/** One key pressed and released as the user's keyboard would, to the focused element. */
export async function pressKey(session: WebKitSession, key: string): Promise<void> {
  await session.performActions([
    {
      type: 'key',
      id: 'keyboard',
      actions: [
        { type: 'keyDown', value: key },
        { type: 'keyUp', value: key },
      ],
    },
  ]);
}

/** The element the CSS selector names (the first of them), for a driver's click. */
export async function elementOf(session: WebKitSession, css: string): Promise<string> {
  return session.findElement(css);
}

export function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

export function frames(ms: number): string {
  return `${(ms / FRAME_MS).toFixed(2)} frames`;
}

/**
 * The body of a function true once the named view is current and complete: its loading line
 * gone and all it draws in, for a planner of `members` members and `skills` skills. (A loading
 * line shows only after a moment, so its absence alone says nothing.)
 */
export function viewDrawn(view: string, members: number, skills: number): string {
  const current = `document.querySelector('${NAV} [aria-current="page"]')?.textContent.trim() === ${JSON.stringify(view)}`;
  const settled = `![...document.querySelectorAll('${SHOWN_MAIN} [role="status"]')].some((e) => e.textContent.includes('Loading'))`;
  const complete: Record<string, string> = {
    Planner: `[...document.querySelectorAll('${SHOWN_MAIN} [data-cell]')].some((c) => c.textContent !== '-')`,
    Teams: `document.querySelectorAll('${SHOWN_MAIN} ul[aria-label^="Members of"] > li').length === ${members}`,
    Projects: `!!document.querySelector('${SHOWN_MAIN} h1')`,
    Absences: `!!document.querySelector('${SHOWN_MAIN} h1')`,
    // Every card, and the sliders of the first (in view): a card far from the view makes its
    // sliders as it comes near. Without skills, the panel that says so.
    Skills:
      skills === 0
        ? `!!document.querySelector('${SHOWN_MAIN} h1')`
        : `document.querySelectorAll('${SHOWN_MAIN} [data-member-id]').length === ${members} && !!document.querySelector('${SHOWN_MAIN} [data-member-id] [role="slider"]')`,
    Categories: `!!document.querySelector('${SHOWN_MAIN} h2')`,
    Dashboard: `document.querySelectorAll('${SHOWN_MAIN} svg').length >= 4 && !document.querySelector('${SHOWN_MAIN} [data-chart-pending]')`,
  };
  return `return ${current} && ${settled} && ${complete[view]};`;
}
