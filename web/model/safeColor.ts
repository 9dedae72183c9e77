// Colours enter inline styles (the views', the HTML plan's): a hex colour, a
// colour function of numbers, or a colour keyword, and nothing that could end
// the declaration or name a resource to fetch.
const COLOR = /^(#[0-9a-f]{3,8}|(rgb|rgba|hsl|hsla)\([0-9.,%\s]+\)|[a-z]{3,30})$/i;

export function isSafeColor(value: unknown): value is string {
  return typeof value === 'string' && COLOR.test(value.trim());
}
