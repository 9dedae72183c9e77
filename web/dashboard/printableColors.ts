// html2canvas 1.4 reads computed colours and throws on the newer colour
// functions (oklch(), oklab(), lab(), lch(), color()) that Tailwind 4's palette
// produces. Before it draws, the cloned document gets those colours as rgb.

/** The computed properties html2canvas parses as colours. */
const COLOR_PROPERTIES = [
  'color',
  'background-color',
  'border-top-color',
  'border-right-color',
  'border-bottom-color',
  'border-left-color',
  'text-decoration-color',
  '-webkit-text-stroke-color',
  'box-shadow',
  'text-shadow',
  'background-image',
  'fill',
  'stroke',
] as const;

const UNSUPPORTED_FUNCTION =
  /\b(?:oklch|oklab|lab|lch|hwb|color|color-mix)\((?:[^()]|\([^()]*\))*\)/gi;

/** The value with every colour function html2canvas cannot read replaced by `toRgb` of it. */
export function withRgbColors(value: string, toRgb: (color: string) => string): string {
  return value.replace(UNSUPPORTED_FUNCTION, (color) => toRgb(color));
}

/**
 * Writes rgb versions of unreadable computed colours inline on the element and
 * everything below it, so html2canvas finds only colours it can parse. The
 * inside of an SVG is skipped: html2canvas draws an SVG as one picture and reads
 * only the styles of its outer element.
 */
export function inlineRgbColors(root: Element, toRgb: (color: string) => string): void {
  const view = root.ownerDocument.defaultView;
  if (!view) return;
  const changes: { style: CSSStyleDeclaration; property: string; value: string }[] = [];
  // All reads first, then all writes: a write between reads would make the
  // engine recompute the styles of the whole document for the next read.
  for (const element of [root, ...root.querySelectorAll('*')]) {
    if (element !== root && element.parentElement?.closest('svg')) continue;
    // The clone's nodes may come from another window, so no instanceof test here.
    const { style } = element as Partial<ElementCSSInlineStyle>;
    if (!style) continue;
    const computed = view.getComputedStyle(element);
    for (const property of COLOR_PROPERTIES) {
      const value = computed.getPropertyValue(property);
      if (!value) continue;
      const converted = withRgbColors(value, toRgb);
      if (converted !== value) changes.push({ style, property, value: converted });
    }
  }
  for (const { style, property, value } of changes) style.setProperty(property, value, 'important');
}

/**
 * A colour converter that lets the engine resolve any colour it understands
 * by painting one pixel and reading it back (sRGB, 8 bits per channel).
 */
export function canvasColorConverter(doc: Document): (color: string) => string {
  const canvas = doc.createElement('canvas');
  canvas.width = 1;
  canvas.height = 1;
  const context = canvas.getContext('2d', { willReadFrequently: true });
  const cache = new Map<string, string>();
  return (color) => {
    const known = cache.get(color);
    if (known !== undefined) return known;
    let rgb = 'rgba(0, 0, 0, 0)';
    if (context) {
      context.clearRect(0, 0, 1, 1);
      context.fillStyle = '#000';
      context.fillStyle = color;
      context.fillRect(0, 0, 1, 1);
      const [r, g, b, a] = context.getImageData(0, 0, 1, 1).data;
      rgb =
        a === 255 ? `rgb(${r}, ${g}, ${b})` : `rgba(${r}, ${g}, ${b}, ${+(a / 255).toFixed(3)})`;
    }
    cache.set(color, rgb);
    return rgb;
  };
}
