/** "0 teams", "1 team", "2 teams"; the plural word defaults to the word plus "s". */
export function plural(count: number, word: string, pluralWord = `${word}s`): string {
  return `${count} ${count === 1 ? word : pluralWord}`;
}
