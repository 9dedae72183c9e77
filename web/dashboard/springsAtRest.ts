// The part of react-spring's API that the chart library (nivo) calls, with every
// value at once at its target: the build puts this module in place of
// `@react-spring/web` (vite.config.ts). The charts never animate (the PDF must
// never catch a bar half grown), yet react-spring still gives every bar, point,
// tick and grid line a controller with one spring per attribute: on the 200 x 52
// dashboard some 1,900 controllers and 8,000 springs, 40 MB more script heap
// held while it is shown. Here an attribute is its final value, so nivo draws the
// same SVG from plain elements (a colour keeps the notation nivo gives it, where
// react-spring may write it as rgba()). Anything nivo does not use is refused
// loudly rather than guessed.
import {
  cloneElement,
  createElement,
  Fragment,
  isValidElement,
  useLayoutEffect,
  useRef,
  type ReactNode,
} from 'react';

type Values = Record<string, unknown>;

/** react-spring's named spring settings; nivo looks its motion setting up here. */
export const config = {
  default: { tension: 170, friction: 26 },
  gentle: { tension: 120, friction: 14 },
  wobbly: { tension: 180, friction: 12 },
  stiff: { tension: 210, friction: 20 },
  slow: { tension: 280, friction: 60 },
  molasses: { tension: 280, friction: 120 },
} as const;

/** Props that steer an animation rather than name an animated value (react-spring's list). */
const RESERVED = new Set([
  'config',
  'from',
  'to',
  'ref',
  'loop',
  'reset',
  'pause',
  'cancel',
  'reverse',
  'immediate',
  'default',
  'delay',
  'onProps',
  'onStart',
  'onChange',
  'onPause',
  'onResume',
  'onRest',
  'onResolve',
  'items',
  'trail',
  'sort',
  'expires',
  'initial',
  'enter',
  'update',
  'leave',
  'children',
  'onDestroyed',
  'keys',
  'callId',
  'parentId',
]);

function unsupported(what: string): never {
  throw new Error(`springsAtRest: ${what} is not supported`);
}

function valuesOf(spec: unknown, what: string): Values {
  if (spec === undefined || spec === null) return {};
  if (typeof spec !== 'object' || Array.isArray(spec)) unsupported(`${what} other than an object`);
  return spec as Values;
}

/** Where a spring ends: its `to` (or its own unreserved props) over its `from`. */
export function useSpring(props: Values): Values {
  if (typeof props === 'function') unsupported('useSpring with a function');
  const from = valuesOf(props.from, 'from');
  if ('to' in props) return { ...from, ...valuesOf(props.to, 'to') };
  const target: Values = {};
  for (const [key, value] of Object.entries(props)) if (!RESERVED.has(key)) target[key] = value;
  return { ...from, ...target };
}

/** `to(value, f)` is f(value); `to([a, b], f)` is f(a, b). */
export function to(source: unknown, interpolate: unknown): unknown {
  if (typeof interpolate !== 'function') unsupported('to without a function');
  const inputs: unknown[] = Array.isArray(source) ? source : [source];
  return (interpolate as (...args: unknown[]) => unknown)(...inputs);
}

type Phase = Values | ((item: unknown, index: number) => Values) | null | undefined;

export interface TransitionProps {
  keys?: ((item: unknown) => unknown) | readonly unknown[] | null;
  from?: Phase;
  initial?: Phase;
  enter?: Phase;
  update?: Phase;
  leave?: Phase;
  [other: string]: unknown;
}

type Render = (values: Values, item: unknown, state: TransitionState, index: number) => ReactNode;

export interface TransitionState {
  key: unknown;
  item: unknown;
  phase: 'enter' | 'update';
}

function phaseValues(phase: Phase, item: unknown, index: number, what: string): Values {
  return valuesOf(typeof phase === 'function' ? phase(item, index) : phase, what);
}

/**
 * The items as they stand once every transition has ended: an item that came
 * in holds its `enter` values (over its `from`, or over `initial` on the first
 * drawing), one that stayed its `update` values; one that left is gone.
 */
export function useTransition(
  data: unknown,
  props: TransitionProps,
): (render: Render) => ReactNode {
  for (const key of ['trail', 'sort', 'ref', 'exitBeforeEnter'])
    if (props[key] !== undefined) unsupported(`useTransition's ${key}`);
  const items: readonly unknown[] =
    data === undefined || data === null ? [] : Array.isArray(data) ? data : [data];
  const { keys } = props;
  const keyOf = (item: unknown, index: number): unknown =>
    typeof keys === 'function' ? keys(item) : keys ? keys[index] : item;
  const itemKeys = items.map(keyOf);

  // The keys of the last drawing that reached the screen tell entering items from staying ones.
  const shown = useRef<ReadonlySet<unknown> | null>(null);
  const before = shown.current;
  useLayoutEffect(() => {
    shown.current = new Set(itemKeys);
  });

  return (render) =>
    createElement(
      Fragment,
      null,
      items.map((item, index) => {
        const key = itemKeys[index];
        const entering = before === null || !before.has(key);
        const start =
          before === null && props.initial !== undefined
            ? phaseValues(props.initial, item, index, 'initial')
            : phaseValues(props.from, item, index, 'from');
        const values = entering
          ? { ...start, ...phaseValues(props.enter, item, index, 'enter') }
          : {
              ...start,
              ...phaseValues(props.enter, item, index, 'enter'),
              ...phaseValues(props.update, item, index, 'update'),
            };
        const element = render(
          values,
          item,
          { key, item, phase: entering ? 'enter' : 'update' },
          index,
        );
        if (!isValidElement(element)) return element;
        return cloneElement(element, {
          key: typeof key === 'string' || typeof key === 'number' ? key : index,
        });
      }),
    );
}

// react-spring's SVG elements and the two HTML ones nivo animates (its tooltip's
// div); another name is undefined, which React refuses at once.
const elements = [
  'circle',
  'clipPath',
  'defs',
  'ellipse',
  'foreignObject',
  'g',
  'image',
  'line',
  'linearGradient',
  'mask',
  'path',
  'pattern',
  'polygon',
  'polyline',
  'radialGradient',
  'rect',
  'stop',
  'svg',
  'text',
  'tspan',
  'div',
  'span',
] as const;

/** `animated.rect` and the like: the element itself, since its values are plain. */
export const animated: Readonly<Record<(typeof elements)[number], string>> = Object.fromEntries(
  elements.map((name) => [name, name]),
) as Record<(typeof elements)[number], string>;
