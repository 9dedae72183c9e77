// The dashboard's charts (nivo). Loaded on demand with the dashboard's sections
// so that nivo and d3 stay out of the page's start.
import {
  memo,
  useDeferredValue,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type ReactNode,
  type RefObject,
} from 'react';
import { ResponsiveBar, type BarCustomLayerProps, type BarDatum } from '@nivo/bar';
import { HeatMap, type HeatMapSvgProps } from '@nivo/heatmap';
import { Line, type LineCustomSvgLayerProps } from '@nivo/line';
import { readableTextOn } from '../ui';
import { CHART_LABEL_FONT, labelRoom, measureText, shortenToWidth, ticksUpTo } from './chartLabels';
import { chartPalette, chartTheme } from './chartTheme';
import { periodTicks } from './periodTicks';
import { useHeldWhilePending } from './chartsStatus';
import { discPaths, type DrawnPoint } from './pointDiscs';
import {
  heatmapHeight,
  type BarChartData,
  type DashboardView,
  type HeatRow,
  type LineSeries,
} from './dashboardFigures';
import { ProjectTargetsList } from './ProjectTargetsList';
import { useSystemDarkMode } from './useSystemDarkMode';
import { dashboardChartTexts as texts } from '../texts/dashboard';

const CHART_HEIGHT = 320;

/** Charts draw their final state at once: a PDF taken mid-animation would show bars half grown. */
const ANIMATE = false;

type Theme = ReturnType<typeof chartTheme>;

interface Margin {
  top: number;
  right: number;
  bottom: number;
  left: number;
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section data-pdf-block="" className="rounded-lg border bg-card p-4">
      <h2 className="mb-3 text-sm font-semibold">{title}</h2>
      {children}
    </section>
  );
}

interface StackedBarsProps {
  data: BarChartData;
  margin: Margin;
  theme: Theme;
  /** The legend's text colour. */
  legendColor: string;
  label: string;
  markers?: Parameters<typeof ResponsiveBar>[0]['markers'];
}

function StackedBars({ data, margin, theme, legendColor, label, markers }: StackedBarsProps) {
  const colorOf = new Map(data.series.map((s) => [s.key, s.color]));
  // The top of each stack is the top of the legend, as the chart library lays it.
  const legendItems = [...data.series]
    .reverse()
    .map((series) => ({ label: series.key, color: series.color }));
  const [box, width] = useWidth();
  const ticks = periodTicks(
    data.rows.map((row) => String(row.period)),
    width - margin.left - margin.right,
  );
  return (
    // The capacity label stands above its line, so at the top of the scale it
    // reaches past the chart's 10-pixel top margin.
    <div ref={box} style={{ height: CHART_HEIGHT }} className="[&_svg]:overflow-visible">
      <ResponsiveBar<BarDatum>
        data={data.rows}
        keys={data.series.map((s) => s.key)}
        indexBy="period"
        colors={({ id }) => colorOf.get(String(id)) ?? '#94a3b8'}
        padding={0.3}
        margin={margin}
        theme={theme}
        axisBottom={{
          tickRotation: -30,
          tickValues: ticks,
          renderTick: slantedTick(slantedRoom(margin.bottom)),
        }}
        axisLeft={{ legend: 'FTE', legendOffset: -50, legendPosition: 'middle' }}
        labelSkipWidth={16}
        labelSkipHeight={14}
        // Black or white, whichever reads on the segment's colour.
        labelTextColor={(bar) => readableTextOn(bar.color)}
        layers={[
          'grid',
          'axes',
          'bars',
          'markers',
          barLegend(legendItems, margin.right - LEGEND_TEXT_START - 4, legendColor),
          'annotations',
        ]}
        markers={markers}
        role="img"
        ariaLabel={label}
        animate={ANIMATE}
      />
    </div>
  );
}

function EffectiveCapacityChart({
  data,
  theme,
  isDark,
}: {
  data: BarChartData & { capacity: number };
  theme: Theme;
  isDark: boolean;
}) {
  const palette = chartPalette(isDark);
  return (
    <StackedBars
      data={data}
      margin={{ top: 10, right: 140, bottom: 50, left: 60 }}
      theme={theme}
      legendColor={palette.legend}
      label={texts.effectiveCapacityLabel}
      markers={[
        {
          axis: 'y',
          value: data.capacity,
          lineStyle: { stroke: palette.capacityLine, strokeWidth: 1.5, strokeDasharray: '6 4' },
          legend: texts.teamCapacity,
          legendOrientation: 'horizontal',
          legendPosition: 'top-right',
          textStyle: { fill: palette.capacityLabel, fontSize: 11 },
        },
      ]}
    />
  );
}

/** The width of an element, followed as it changes (0 until it is laid out). */
function useWidth(): [RefObject<HTMLDivElement | null>, number] {
  const ref = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = () => setWidth(element.clientWidth);
    measure();
    const resize = new ResizeObserver(measure);
    resize.observe(element);
    return () => resize.disconnect();
  }, []);
  return [ref, width];
}

/**
 * The width to draw a large chart at (the team lines, the heat maps): its box's width, handed
 * on in a render that React interrupts for every frame that is due. Drawn in one go, each of
 * those charts held a large planner's desktop window for seconds; until the width comes, the
 * chart's place is pending.
 */
function useDrawingWidth(): [RefObject<HTMLDivElement | null>, number] {
  const [box, width] = useWidth();
  return [box, useDeferredValue(width)];
}

const LEGEND_ITEM_HEIGHT = 20;
const LEGEND_SYMBOL = 12;
/** From the legend's left edge (20 px right of the plot) to the start of its texts. */
const LEGEND_TEXT_START = 20 + LEGEND_SYMBOL + 8;

interface LegendItem {
  label: string;
  color: string;
}

/**
 * A chart's legend at the bottom right in one column of 20-pixel rows, as the chart library
 * lays one out, that never grows above the plot: when the entries need more rows than the plot
 * is high, the last row reads "+N more" and lists the others on hover. Texts are as wide as the
 * margin allows; a label cut short has its full text as its tooltip.
 */
function ChartLegend({
  items,
  textWidth,
  color,
  innerWidth,
  innerHeight,
}: {
  items: readonly LegendItem[];
  textWidth: number;
  color: string;
  innerWidth: number;
  innerHeight: number;
}) {
  const rows = Math.max(1, Math.floor(innerHeight / LEGEND_ITEM_HEIGHT));
  const shown = items.length > rows ? items.slice(0, rows - 1) : items;
  const rest = items.slice(shown.length);
  const count = shown.length + (rest.length > 0 ? 1 : 0);
  const top = innerHeight - count * LEGEND_ITEM_HEIGHT;
  const rowWidth = LEGEND_TEXT_START - 20 + textWidth;
  return (
    <g transform={`translate(${innerWidth + 20},${top})`} data-chart-legend="">
      {shown.map((item, i) => {
        const text = shortenToWidth(item.label, textWidth);
        return (
          <g key={item.label} transform={`translate(0,${i * LEGEND_ITEM_HEIGHT})`}>
            {text !== item.label && <title>{item.label}</title>}
            <rect width={rowWidth} height={LEGEND_ITEM_HEIGHT} fill="transparent" />
            <rect
              y={(LEGEND_ITEM_HEIGHT - LEGEND_SYMBOL) / 2}
              width={LEGEND_SYMBOL}
              height={LEGEND_SYMBOL}
              fill={item.color}
            />
            <text
              x={LEGEND_TEXT_START - 20}
              y={LEGEND_ITEM_HEIGHT / 2}
              dominantBaseline="central"
              style={{ font: CHART_LABEL_FONT, fill: color }}
            >
              {text}
            </text>
          </g>
        );
      })}
      {rest.length > 0 && (
        <g transform={`translate(0,${shown.length * LEGEND_ITEM_HEIGHT})`} data-legend-more="">
          <title>{rest.map((item) => item.label).join('\n')}</title>
          <rect width={rowWidth} height={LEGEND_ITEM_HEIGHT} fill="transparent" />
          <text
            x={LEGEND_TEXT_START - 20}
            y={LEGEND_ITEM_HEIGHT / 2}
            dominantBaseline="central"
            style={{ font: CHART_LABEL_FONT, fill: color }}
          >
            {texts.legendMore(rest.length)}
          </text>
        </g>
      )}
    </g>
  );
}

function lineLegend(textWidth: number, color: string) {
  return function LineLegend({
    series,
    innerWidth,
    innerHeight,
  }: LineCustomSvgLayerProps<LineSeries>) {
    const items = [...series]
      .reverse()
      .map((item) => ({ label: String(item.id), color: item.color }));
    return (
      <ChartLegend
        items={items}
        textWidth={textWidth}
        color={color}
        innerWidth={innerWidth}
        innerHeight={innerHeight}
      />
    );
  };
}

function barLegend(items: readonly LegendItem[], textWidth: number, color: string) {
  return function BarLegend({ innerWidth, innerHeight }: BarCustomLayerProps<BarDatum>) {
    return (
      <ChartLegend
        items={items}
        textWidth={textWidth}
        color={color}
        innerWidth={innerWidth}
        innerHeight={innerHeight}
      />
    );
  };
}

/** A point's size and border: a disc of its line's colour. */
const POINT_SIZE = 8;
const POINT_BORDER = 2;

const PointDiscs = memo(function PointDiscs({ points }: { points: readonly DrawnPoint[] }) {
  const paths = useMemo(() => discPaths(points, POINT_SIZE / 2), [points]);
  return (
    <g data-line-points="">
      {paths.map((path) => (
        <path
          key={path.seriesIndex}
          d={path.d}
          fill={path.color}
          stroke={path.color}
          strokeWidth={POINT_BORDER}
        />
      ))}
    </g>
  );
});

/** The points of every line, drawn as one path per line (see `discPaths`). */
function linePoints({ points }: LineCustomSvgLayerProps<LineSeries>) {
  return <PointDiscs points={points} />;
}

function TeamUtilizationChart({
  series,
  theme,
  isDark,
}: {
  series: LineSeries[];
  theme: Theme;
  isDark: boolean;
}) {
  const [box, width] = useDrawingWidth();
  // Team labels tell the lines apart: the right margin grows to hold them.
  const room = labelRoom(
    series.map((line) => String(line.id)),
    { least: 110, around: LEGEND_TEXT_START + 4, share: 0.35, chartWidth: width },
  );
  // From 0 to the largest value, which is the top tick; when every value is 0
  // the scale would have no height and put the 0 line halfway up, so it then runs to 100.
  const largest = Math.max(0, ...series.flatMap((line) => line.data.map((point) => point.y)));
  const top = largest > 0 ? largest : 100;
  // Its period labels stand level, so each needs its own width beside the next.
  const periods = (series[0]?.data ?? []).map((point) => String(point.x));
  const ticks = periodTicks(
    periods,
    width - 60 - room.margin,
    Math.ceil(Math.max(0, ...periods.map((period) => measureText(period, CHART_LABEL_FONT)))) + 12,
  );
  return (
    <div ref={box} style={{ height: CHART_HEIGHT }}>
      {width === 0 ? (
        <Pending height={CHART_HEIGHT} />
      ) : (
        <Line
          width={width}
          height={CHART_HEIGHT}
          data={series}
          margin={{ top: 10, right: room.margin, bottom: 50, left: 60 }}
          xScale={{ type: 'point' }}
          yScale={{ type: 'linear', min: 0, max: top, nice: false }}
          gridYValues={ticksUpTo(top)}
          axisBottom={{ tickValues: ticks }}
          axisLeft={{
            legend: texts.averageUtilisation,
            legendOffset: -50,
            legendPosition: 'middle',
            tickValues: ticksUpTo(top),
          }}
          enableArea
          areaOpacity={0.1}
          useMesh
          theme={theme}
          animate={ANIMATE}
          layers={[
            'grid',
            'markers',
            'axes',
            'areas',
            'crosshair',
            'lines',
            linePoints,
            'slices',
            'mesh',
            lineLegend(room.textWidth, chartPalette(isDark).legend),
          ]}
          role="img"
          ariaLabel={texts.utilisation}
        />
      )}
    </div>
  );
}

/**
 * How long a label slanted at 30° may be to stay within a margin of that height: it rises
 * (or falls) half its length, after the tick and its padding.
 */
function slantedRoom(margin: number): number {
  return Math.max(40, (margin - 10) * 2);
}

/** A slanted axis label (a period, a skill), shortened to its room, with its full text on hover. */
function slantedTick(textWidth: number) {
  return function SlantedTick({
    x,
    y,
    value,
    lineX,
    lineY,
    textX,
    textY,
    textAnchor,
    textBaseline,
    rotate = 0,
    theme,
  }: AxisTickProps) {
    const label = String(value);
    return (
      <g transform={`translate(${x},${y})`}>
        <title>{label}</title>
        <line x1={0} x2={lineX} y1={0} y2={lineY} style={theme.line} />
        <text
          dominantBaseline={textBaseline as 'central'}
          textAnchor={textAnchor as 'end'}
          transform={`translate(${textX},${textY}) rotate(${rotate})`}
          style={{ ...theme.text, font: CHART_LABEL_FONT }}
        >
          {shortenToWidth(label, textWidth)}
        </text>
      </g>
    );
  };
}

type HeatMapAxis = NonNullable<
  HeatMapSvgProps<{ x: string; y: number | null }, object>['axisLeft']
>;
type AxisTickProps = Parameters<NonNullable<HeatMapAxis['renderTick']>>[0];

/** A row label of a heat map, shortened to the margin when it must be, with its full text on hover. */
function rowTick(textWidth: number) {
  return function RowTick({ x, y, value, textX, textY, textAnchor, theme }: AxisTickProps) {
    const label = String(value);
    return (
      <g transform={`translate(${x},${y})`}>
        <title>{label}</title>
        <text
          x={textX}
          y={textY}
          textAnchor={textAnchor as 'end'}
          dominantBaseline="central"
          style={{ ...theme.text, font: CHART_LABEL_FONT }}
        >
          {shortenToWidth(label, textWidth)}
        </text>
      </g>
    );
  };
}

function Heatmap({
  rows,
  scheme,
  maxValue,
  format,
  theme,
  label,
}: {
  rows: HeatRow[];
  scheme: 'purples' | 'blues';
  maxValue: number;
  format?: (value: number) => string;
  theme: Theme;
  label: string;
}) {
  const [box, width] = useDrawingWidth();
  const height = heatmapHeight(rows.length);
  // The row labels sit left of the axis, 10 px from it (tick and padding).
  const room = labelRoom(
    rows.map((row) => row.id),
    { least: 100, around: 14, share: 0.4, chartWidth: width },
  );
  return (
    <div ref={box} style={{ height }}>
      {width === 0 ? (
        <Pending height={height} />
      ) : (
        <HeatMap
          width={width}
          height={height}
          data={rows}
          margin={{ top: 60, right: 60, bottom: 20, left: room.margin }}
          axisTop={{
            tickRotation: -30,
            tickValues: periodTicks(
              (rows[0]?.data ?? []).map((cell) => cell.x),
              width - room.margin - 60,
            ),
            renderTick: slantedTick(slantedRoom(60)),
          }}
          axisLeft={{ renderTick: rowTick(room.textWidth) }}
          axisRight={null}
          axisBottom={null}
          colors={{ type: 'sequential', scheme, minValue: 0, maxValue }}
          emptyColor="#f5f5f5"
          borderRadius={2}
          borderWidth={1}
          borderColor={{ from: 'color', modifiers: [['darker', 0.4]] }}
          // Black or white, whichever reads on the cell's colour ("5" on navy was dark on dark).
          labelTextColor={(cell) => readableTextOn(cell.color)}
          valueFormat={format}
          theme={theme}
          animate={ANIMATE}
          role="img"
          ariaLabel={label}
        />
      )}
    </div>
  );
}

const percent = (value: number) => `${value}%`;

/** A chart's place, as high as the chart will be, until its turn to be drawn comes. */
function Pending({ height }: { height: number }) {
  useHeldWhilePending();
  return <div aria-busy="true" data-chart-pending="" style={{ height }} />;
}

/**
 * The dashboard's chart sections, in their fixed order, each shown when it has
 * data: every section with its title at once, the charts of the first `drawn`
 * of them (a large planner's charts come one a frame; see `DashboardPage`).
 */
export default function DashboardCharts({ view, drawn }: { view: DashboardView; drawn: number }) {
  const isDark = useSystemDarkMode();
  const theme = chartTheme(isDark);
  const legendColor = chartPalette(isDark).legend;
  let turn = 0;
  /** The next section's chart once its turn has come; until then its place, as high as it will be. */
  const inTurn = (chart: ReactNode, height = CHART_HEIGHT) =>
    turn++ < drawn ? chart : <Pending height={height} />;
  return (
    <>
      {view.effectiveCapacity && (
        <Section title={texts.effectiveCapacity}>
          <p className="mb-4 text-xs text-muted-foreground">{texts.effectiveCapacityKey}</p>
          {inTurn(
            <EffectiveCapacityChart data={view.effectiveCapacity} theme={theme} isDark={isDark} />,
          )}
        </Section>
      )}
      {view.allocationBreakdown && (
        <Section title={texts.allocationBreakdown}>
          {inTurn(
            <StackedBars
              data={view.allocationBreakdown}
              margin={{ top: 10, right: 130, bottom: 50, left: 60 }}
              theme={theme}
              legendColor={legendColor}
              label={texts.allocationBreakdownLabel}
            />,
          )}
        </Section>
      )}
      {view.projectAllocation && (
        <Section title={texts.projectAllocation}>
          {inTurn(
            <StackedBars
              data={view.projectAllocation}
              margin={{ top: 10, right: 140, bottom: 50, left: 60 }}
              theme={theme}
              legendColor={legendColor}
              label={texts.projectAllocationLabel}
            />,
          )}
          {view.projectAllocation.targets && (
            <ProjectTargetsList targets={view.projectAllocation.targets} />
          )}
        </Section>
      )}
      {view.teamUtilization && (
        <Section title={texts.utilisation}>
          {inTurn(
            <TeamUtilizationChart series={view.teamUtilization} theme={theme} isDark={isDark} />,
          )}
        </Section>
      )}
      {view.skillsCoverage && (
        <Section title={texts.skillsCoverage}>
          {inTurn(
            <Heatmap
              rows={view.skillsCoverage}
              scheme="purples"
              maxValue={100}
              format={percent}
              theme={theme}
              label={texts.skillsCoverageLabel}
            />,
            heatmapHeight(view.skillsCoverage.length),
          )}
        </Section>
      )}
      {view.skillsHeatmap && (
        <Section title={texts.skillsHeatmap}>
          {inTurn(
            <Heatmap
              rows={view.skillsHeatmap}
              scheme="blues"
              maxValue={5}
              theme={theme}
              label={texts.skillsHeatmapLabel}
            />,
            heatmapHeight(view.skillsHeatmap.length),
          )}
        </Section>
      )}
    </>
  );
}
