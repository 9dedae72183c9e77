import { Suspense, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { LayoutDashboard } from 'lucide-react';
import { usePlannerStore } from '../data/plannerStore';
import { useDatabaseReady } from '../data/useDatabaseReady';
import { MemberSheet } from '../organisation/MemberSheet';
import {
  EmptyState,
  Toaster,
  TooltipProvider,
  ViewShownContext,
  focusFirstControlWhenDrawn,
  focusIfShown,
  useFocusKeptOut,
  inKeptView,
  mergeClassNames,
} from '../ui';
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
import { PlannerGrid, returnFocusFromToast } from '../grid';
import { useUiStore, type AppView } from '../app/uiStore';
import { rootTexts as texts } from '../texts/shell';

/** The one root view: the database gate, then the frame, the views and the shared dialogs. */
export function AppRoot() {
  const { ready, error } = useDatabaseReady();
  if (error !== null) return <DatabaseErrorScreen error={error} />;
  if (!ready) {
    return (
      <div className="flex h-screen items-center justify-center text-muted-foreground">
        {texts.loading}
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

/** The main area: the page's scroll container, beside the sidebar. */
const MAIN_CLASS = 'min-w-0 flex-1 overflow-auto';
/** A main area filling the box it shares with the grid kept under it. */
const STACKED_MAIN_CLASS = 'absolute inset-0 overflow-auto';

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
          {loading ? (
            <main className={MAIN_CLASS}>
              <LoadingPanel />
            </main>
          ) : activePlannerId === null ? (
            <main className={MAIN_CLASS}>
              <EmptyState
                icon={LayoutDashboard}
                headingLevel={1}
                title={texts.welcomeTitle}
                description={texts.welcomeDescription}
                actionLabel={texts.createPlanner}
                onAction={() =>
                  useUiStore.getState().openDialog({ kind: 'planner', planner: null })
                }
              />
            </main>
          ) : (
            <MainView />
          )}
        </div>
      </div>
      <AppDialogs />
      <MemberSheet />
      <Toaster returnFocus={returnFocusAfterToast} />
    </TooltipProvider>
  );
}

/** The grid's focused cell takes the focus back from a toast; anything else, its own control. */
function returnFocusAfterToast(previous: HTMLElement | null): void {
  if (!returnFocusFromToast(previous)) focusIfShown(previous);
}

/** Shown in place of a view while the planner list or the active planner's data is read. */
export function LoadingPanel() {
  return (
    <div role="status" className="flex h-full items-center justify-center text-muted-foreground">
      {texts.loading}
    </div>
  );
}

/**
 * The view named by `activeView`, in the main area; a view opened for the
 * first time shows "Loading..." until its code is there.
 *
 * The grid, once shown, stays in the page while another view is shown, in a
 * main area of its own under the other one, transparent and `aria-hidden`, the
 * focus kept out of it (`useFocusKeptOut`) and the pointer taken by the view
 * over it: coming back to it is the most frequent switch, and since it keeps
 * its style and layout, showing it again costs little more than painting it.
 * Every other view is taken apart in the same update that draws the next one,
 * so that no view but the grid is kept.
 */
function MainView() {
  const activeView = useUiStore((s) => s.activeView);
  const viewRef = useRef<HTMLDivElement>(null);
  const gridRef = useRef<HTMLDivElement>(null);
  const shownView = useRef(activeView);
  const gridShown = activeView === 'planner';
  const [gridKept, setGridKept] = useState(gridShown);
  if (gridShown && !gridKept) setGridKept(true);
  useFocusKeptOut(gridRef, !gridShown);
  // A view switched from a control inside the view left ("Go to Teams") takes that control
  // away, and the focus would fall to the page's body: it goes on to the new view's first
  // control once that is drawn.
  useEffect(() => {
    if (shownView.current === activeView) return;
    shownView.current = activeView;
    const container = gridShown ? gridRef.current : viewRef.current;
    // Left in the kept grid, the focus is as lost as in a view taken apart.
    const lost = () => {
      const active = document.activeElement;
      return active === null || active === document.body || inKeptView(active);
    };
    if (!container || !lost()) return;
    return focusFirstControlWhenDrawn(container, lost);
  }, [activeView, gridShown]);
  return (
    <div className="relative min-w-0 flex-1">
      {gridKept && (
        <main
          ref={gridRef}
          className={mergeClassNames(STACKED_MAIN_CLASS, !gridShown && 'opacity-0')}
          aria-hidden={!gridShown || undefined}
        >
          <ViewShownContext value={gridShown}>
            <PlannerGrid />
          </ViewShownContext>
        </main>
      )}
      {/* In the page even while the grid is shown (hidden, empty): an area coming and going
          beside the grid's would have the engine restyle all of the grid. */}
      <main className={STACKED_MAIN_CLASS} hidden={gridShown}>
        {!gridShown && (
          <div key={activeView} ref={viewRef} className="h-full">
            <Suspense fallback={<LoadingPanel />}>
              <ViewOf view={activeView} />
            </Suspense>
          </div>
        )}
      </main>
    </div>
  );
}

function ViewOf({ view }: { view: AppView }) {
  switch (view) {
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
