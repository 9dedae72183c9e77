// The colours every dashboard chart is given, in light and dark mode. What is
// not set here keeps the chart library's defaults.
import type { PartialTheme } from '@nivo/theming';

interface ChartPalette {
  text: string;
  tick: string;
  axisTitle: string;
  grid: string;
  tooltipBackground: string;
  tooltipText: string;
  legend: string;
  /** The dashed capacity line of the effective-capacity chart and its label. */
  capacityLine: string;
  capacityLabel: string;
}

const light: ChartPalette = {
  text: '#404040',
  tick: '#525252',
  axisTitle: '#404040',
  grid: '#e5e5e5',
  tooltipBackground: '#ffffff',
  tooltipText: '#171717',
  legend: '#404040',
  capacityLine: '#404040',
  capacityLabel: '#404040',
};

const dark: ChartPalette = {
  text: '#d4d4d4',
  tick: '#a3a3a3',
  axisTitle: '#d4d4d4',
  grid: '#262626',
  tooltipBackground: '#171717',
  tooltipText: '#fafafa',
  legend: '#d4d4d4',
  capacityLine: '#e5e5e5',
  capacityLabel: '#d4d4d4',
};

export function chartPalette(isDark: boolean): ChartPalette {
  return isDark ? dark : light;
}

export function chartTheme(isDark: boolean): PartialTheme {
  const p = chartPalette(isDark);
  return {
    text: { fill: p.text },
    axis: {
      ticks: { text: { fill: p.tick } },
      legend: { text: { fill: p.axisTitle } },
    },
    grid: { line: { stroke: p.grid } },
    tooltip: { container: { background: p.tooltipBackground, color: p.tooltipText } },
    legends: { text: { fill: p.legend } },
  };
}
