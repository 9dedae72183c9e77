import { Suspense, memo, useEffect, useLayoutEffect, useState } from 'react';
import { LayoutDashboard } from 'lucide-react';
import { usePlannerStore } from '../data/plannerStore';
import { useDatabaseReady } from '../data/useDatabaseReady';
import { MemberSheet } from '../organisation/MemberSheet';
import { EmptyState, Toaster, TooltipProvider, afterFirstFrames } from '../ui';
import { AppDialogs } from './AppDialogs';
import { AppHeader } from './AppHeader';
import { AppSidebar } from './AppSidebar';
import { DatabaseErrorScreen } from './DatabaseErrorScreen';
import {
  AbsencesPage,
  CategoriesPage,
  DashboardPage,
  ProjectsPage,
  SkillsMatrix,
  TeamsBoard,
} from './lazyViews';
import { followActivePlanner, isLoadingPlanner, usePlannerLoadState } from './plannerLoadChain';
import { runStartupLoads } from './startup';
import { PlannerGrid } from '../grid';
import { useUiStore, type AppView } from '../app/uiStore';

/** The one root view: the database gate, then the frame, the views and the shared dialogs. */
export function AppRoot() {
  const { ready, error } = useDatabaseReady();
  if (error !== null) return <DatabaseErrorScreen error={error} />;
  if (!ready) {
    return (
      <div className="flex h-screen items-center justify-center text-muted-foreground">
        Loading...
      </div>
    );
  }
  return <ReadyApp />;
}

/**
 * The start-up loads (already running when the page's entry started them)
 * and the load chain, which follows the active planner while the frame is
 * shown. Both start as the frame is laid out, before it is painted.
 */
function useStartupLoads(): void {
  useLayoutEffect(() => {
    runStartupLoads();
    return followActivePlanner();
  }, []);
}

function ReadyApp() {
  useStartupLoads();
  const activePlannerId = usePlannerStore((s) => s.activePlannerId);
  const loading = usePlannerLoadState((s) => isLoadingPlanner(s, activePlannerId));
  return (
    <TooltipProvider>
      <div className="flex h-screen flex-col overflow-hidden">
        <AppHeader />
        <div className="flex min-h-0 flex-1">
          <AppSidebar />
          <main className="min-w-0 flex-1 overflow-auto">
            {loading ? (
              <LoadingPanel />
            ) : activePlannerId === null ? (
              <EmptyState
                icon={LayoutDashboard}
                title="Welcome to Brenvale"
                description="Create your first planner to start managing team capacity."
                actionLabel="Create Planner"
                onAction={() =>
                  useUiStore.getState().openDialog({ kind: 'planner', planner: null })
                }
              />
            ) : (
              <MainView />
            )}
          </main>
        </div>
      </div>
      <AppDialogs />
      <MemberSheet />
      <Toaster />
    </TooltipProvider>
  );
}

/** Shown in place of a view while the planner list or the active planner's data is read. */
export function LoadingPanel() {
  return (
    <div role="status" className="flex h-full items-center justify-center text-muted-foreground">
      Loading...
    </div>
  );
}

/**
 * The view named by `activeView`; a view opened for the first time shows
 * "Loading..." until its code is there. One boundary per view, so the next
 * view never waits for the one that is left.
 *
 * Taking a large view apart (the teams board of a large planner) costs about
 * as much as drawing the next one, so the view left is not taken apart in
 * the frame that shows the next: it stays in the page, undrawn and taking no
 * room, until that frame has been painted, and goes then.
 */
function MainView() {
  const activeView = useUiStore((s) => s.activeView);
  const [shown, setShown] = useState(activeView);
  const [left, setLeft] = useState<AppView | null>(null);
  if (shown !== activeView) {
    setShown(activeView);
    setLeft(shown);
  }
  useEffect(() => {
    if (left === null) return;
    return afterFirstFrames(() => setLeft(null), 1);
  }, [left]);
  // The view left comes after the next one, so that a search of the page meets the next first.
  const views = left !== null && left !== activeView ? [activeView, left] : [activeView];
  return views.map((view) => (
    <div key={view} className={view === activeView ? 'h-full' : VIEW_LEFT_CLASS}>
      <ViewBoundary view={view} />
    </div>
  ));
}

/** A view and its loading boundary; kept as it is when the view is left. */
const ViewBoundary = memo(function ViewBoundary({ view }: { view: AppView }) {
  return (
    <Suspense fallback={<LoadingPanel />}>
      <ViewOf view={view} />
    </Suspense>
  );
});

/** A view left: kept as it was laid out, but neither drawn nor taking room. */
const VIEW_LEFT_CLASS = 'h-0 overflow-hidden [content-visibility:hidden]';

function ViewOf({ view }: { view: AppView }) {
  switch (view) {
    case 'planner':
      return <PlannerGrid />;
    case 'teams':
      return <TeamsBoard />;
    case 'projects':
      return <ProjectsPage />;
    case 'absences':
      return <AbsencesPage />;
    case 'skills':
      return <SkillsMatrix />;
    case 'categories':
      return <CategoriesPage />;
    case 'dashboard':
      return <DashboardPage />;
    default:
      return null;
  }
}
