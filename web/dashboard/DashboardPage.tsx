// The "dashboard" view of the active planner: summary figures, six charts and
// the CSV, PDF and planner-file exports. It changes no data.
import { lazy, Suspense, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { ChartColumn, Download, FileText, Loader2, Share2 } from 'lucide-react';
import { useAllocationStore } from '../data/allocationStore';
import { usePlannerStore } from '../data/plannerStore';
import { useProjectStore } from '../data/projectStore';
import { useSkillStore } from '../data/skillStore';
import { useTeamStore } from '../data/teamStore';
import { exportPlannerFileAction } from '../app/fileActions';
import { useBusyMark } from '../ui/useBusyMark';
import { todayText } from '../rules/periods';
import { Button, EmptyState, useDrawnFrameByFrame } from '../ui';
import { chartCount, computeDashboard } from './dashboardFigures';
import { exportDashboardCsv } from './exportDashboardCsv';
import { exportDashboardPdf } from './exportDashboardPdf';
import { ChartsStatus, createPendingCharts, PendingChartsContext } from './chartsStatus';
import { StatCard } from './StatCard';
import { useDashboardQueries } from './useDashboardQueries';
import { dashboardPageTexts as texts } from '../texts/dashboard';

const loadCharts = () => import('./DashboardCharts');
const DashboardCharts = lazy(loadCharts);

/** True once the charts' code is there (it stays out of the page's start). */
function useChartsLoaded(): boolean {
  const [loaded, setLoaded] = useState(false);
  useEffect(() => {
    let current = true;
    void loadCharts().then(() => current && setLoaded(true));
    return () => {
      current = false;
    };
  }, []);
  return loaded;
}

export function DashboardPage() {
  const plannerId = usePlannerStore((s) => s.activePlannerId);
  const planner = usePlannerStore((s) => s.planners.find((p) => p.id === s.activePlannerId));
  const departments = useTeamStore((s) => s.departments);
  const periods = useAllocationStore((s) => s.periods);
  const categories = useAllocationStore((s) => s.categories);
  const skills = useSkillStore((s) => s.skills);
  const skillCategories = useSkillStore((s) => s.categories);
  const projects = useProjectStore((s) => s.projects);
  const projectAllocations = useProjectStore((s) => s.projectAllocations);
  const { totals, matrix, loading } = useDashboardQueries(plannerId, periods, categories);
  const [exportingFile, runFileExport] = useBusyMark();
  const [exportingPdf, runPdfExport] = useBusyMark();
  const contentRef = useRef<HTMLDivElement>(null);

  const today = todayText();
  const view = useMemo(
    () =>
      computeDashboard({
        departments,
        periods,
        categories,
        skills,
        skillCategories,
        projects,
        projectAllocations,
        totals,
        matrix,
        today,
      }),
    [
      departments,
      periods,
      categories,
      skills,
      skillCategories,
      projects,
      projectAllocations,
      totals,
      matrix,
      today,
    ],
  );

  // A large planner's queries take seconds and its charts hold the page for a while each:
  // the charts come one a frame, once their code and the page's first answers are there (drawn
  // before, they would show figures without the answers and be drawn again, each place after
  // a new section anew), and from the first frame until the last chart is in the header says
  // that the dashboard is loading and how far it has come. Later requests leave the charts
  // drawn as they are until their own answers come.
  const charts = chartCount(view);
  const [pendingCharts] = useState(createPendingCharts);
  // A chart's turn waits until those before it are drawn: every place not yet turned is pending,
  // so any more pending places are charts still being drawn.
  const stillDrawing = useCallback(
    (turned: number) => pendingCharts.count() > charts - turned,
    [pendingCharts, charts],
  );
  const [answered, setAnswered] = useState(false);
  if (!loading && !answered) setAnswered(true);
  const chartsReady = useChartsLoaded() && answered;
  const chartsDrawn = useDrawnFrameByFrame(chartsReady ? charts : 0, stillDrawing);

  return (
    <div className="h-full overflow-y-auto">
      <div className="flex flex-wrap items-center justify-between gap-4 px-6 pt-6 pb-4">
        <h1 className="text-2xl font-bold">{texts.title}</h1>
        <ChartsStatus
          loading={loading}
          charts={charts}
          turned={chartsDrawn}
          pending={pendingCharts}
        />
        <div className="flex items-center gap-2">
          <Button variant="outline" size="sm" onClick={() => void exportDashboardCsv()}>
            <Download />
            {texts.csv}
          </Button>
          <Button
            variant="outline"
            size="sm"
            // drawing the page takes seconds: the button shows it is at work meanwhile
            busy={exportingPdf}
            onClick={() => {
              const area = contentRef.current;
              if (area) runPdfExport(() => exportDashboardPdf(area));
            }}
          >
            {exportingPdf ? <Loader2 className="animate-spin" /> : <FileText />}
            {texts.pdf}
          </Button>
          <Button
            variant="outline"
            size="sm"
            busy={exportingFile}
            // the planner file: save panel, then the file; the action reports its own outcome
            onClick={() =>
              planner && runFileExport(() => exportPlannerFileAction(planner.id, planner.name))
            }
          >
            <Share2 />
            {exportingFile ? texts.exporting : texts.plannerFile}
          </Button>
        </div>
      </div>

      <div
        ref={contentRef}
        data-testid="dashboard-content"
        className="space-y-6 bg-background px-6 pb-6"
      >
        <div data-pdf-block="" className="grid grid-cols-2 gap-4 md:grid-cols-5">
          {view.cards.map((card) => (
            <StatCard key={card.label} {...card} />
          ))}
        </div>
        <PendingChartsContext value={pendingCharts}>
          <Suspense fallback={null}>
            <DashboardCharts view={view} drawn={chartsDrawn} />
          </Suspense>
        </PendingChartsContext>
        {view.empty && !loading && (
          <div data-pdf-block="">
            <EmptyState
              icon={ChartColumn}
              headingLevel={2}
              title={texts.emptyTitle}
              description={texts.emptyDescription}
            />
          </div>
        )}
      </div>
    </div>
  );
}
