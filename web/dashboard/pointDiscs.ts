// The points of a line chart as one SVG path per line instead of an element per
// point: a planner of 100 teams and 104 periods has 10,400 points, and drawing
// each as its own element held the desktop window for seconds.

/** A drawn point of a line chart: its line's index and colour, and where it stands. */
export interface DrawnPoint {
  seriesIndex: number;
  seriesColor: string;
  x: number;
  y: number;
}

/** One line's discs, as one path. */
export interface DiscPath {
  seriesIndex: number;
  color: string;
  d: string;
}

/**
 * The discs of radius `radius` at `points`, one path per line, in drawing order: the last line
 * first, so that the first is drawn on top (as the chart library draws its points). A disc that a
 * disc of a line drawn later covers exactly (the same place: the two teams have the same value in
 * the same period) is left out, as nobody could see it. Within a line the discs all have the
 * line's colour, so one path of them looks the same as one element each.
 */
export function discPaths(points: readonly DrawnPoint[], radius: number): DiscPath[] {
  const lines = new Map<number, { color: string; at: DrawnPoint[] }>();
  for (const point of points) {
    let line = lines.get(point.seriesIndex);
    if (!line) {
      line = { color: point.seriesColor, at: [] };
      lines.set(point.seriesIndex, line);
    }
    line.at.push(point);
  }
  // From the top line down: a place taken by a line above hides the discs below it.
  const taken = new Set<string>();
  const paths: DiscPath[] = [];
  for (const seriesIndex of [...lines.keys()].sort((a, b) => a - b)) {
    const line = lines.get(seriesIndex)!;
    let d = '';
    for (const { x, y } of line.at) {
      const place = `${x},${y}`;
      if (taken.has(place)) continue;
      taken.add(place);
      d += `M${x - radius},${y}a${radius},${radius} 0 1,0 ${2 * radius},0a${radius},${radius} 0 1,0 ${-2 * radius},0`;
    }
    if (d !== '') paths.push({ seriesIndex, color: line.color, d });
  }
  return paths.reverse();
}
