import { useState } from 'react';
import { Info, PanelLeft, PanelLeftClose, Plus, Settings } from 'lucide-react';
import { usePlannerStore } from '../data/plannerStore';
import { HeaderFileMenus } from '../files/HeaderFileMenus';
import { Button, OptionSelect, Separator } from '../ui';
import { AboutDialog } from './AboutDialog';
import { appViews, useUiStore, type AppView } from '../app/uiStore';

export function viewLabel(view: AppView): string {
  return view.charAt(0).toUpperCase() + view.slice(1);
}

export function AppHeader() {
  const planners = usePlannerStore((s) => s.planners);
  const activePlannerId = usePlannerStore((s) => s.activePlannerId);
  const sidebarOpen = useUiStore((s) => s.sidebarOpen);
  const toggleSidebar = useUiStore((s) => s.toggleSidebar);
  const activeView = useUiStore((s) => s.activeView);
  const setActiveView = useUiStore((s) => s.setActiveView);
  const hasActive = activePlannerId !== null;
  const [aboutOpen, setAboutOpen] = useState(false);
  const openDialog = useUiStore((s) => s.openDialog);
  const editPlanner = () => {
    const active = usePlannerStore.getState().getActivePlanner();
    if (active) openDialog({ kind: 'planner', planner: active });
  };

  return (
    // In a narrow window the views and the About button move to a second line as one group,
    // rather than leaving the window or squeezing the planner picker. The frame's texts are
    // controls, not text to select.
    <header className="flex min-h-14 shrink-0 select-none flex-wrap items-center gap-x-2 gap-y-1 border-b px-3 py-1.5">
      <Button
        variant="ghost"
        size="icon"
        aria-label={sidebarOpen ? 'Hide sidebar' : 'Show sidebar'}
        onClick={toggleSidebar}
      >
        {sidebarOpen ? <PanelLeftClose aria-hidden /> : <PanelLeft aria-hidden />}
      </Button>
      <OptionSelect
        aria-label="Planner"
        className="w-[200px] shrink-0"
        value={hasActive ? String(activePlannerId) : ''}
        onValueChange={(value) => usePlannerStore.getState().setActivePlanner(Number(value))}
        options={planners.map((planner) => ({ value: String(planner.id), label: planner.name }))}
        placeholder="Select planner..."
      />
      <Button
        variant="outline"
        size="icon"
        aria-label="New planner"
        onClick={() => openDialog({ kind: 'planner', planner: null })}
      >
        <Plus aria-hidden />
      </Button>
      {hasActive && (
        <Button variant="ghost" size="icon" aria-label="Planner settings" onClick={editPlanner}>
          <Settings aria-hidden />
        </Button>
      )}
      <Separator orientation="vertical" className="mx-1 h-6" />
      <HeaderFileMenus />
      <div className="ml-auto flex items-center gap-2">
        <nav aria-label="Views" className="flex items-center gap-1">
          {appViews.map((view) => (
            <Button
              key={view}
              size="sm"
              variant={view === activeView ? 'secondary' : 'ghost'}
              aria-current={view === activeView ? 'page' : undefined}
              onClick={() => setActiveView(view)}
            >
              {viewLabel(view)}
            </Button>
          ))}
        </nav>
        <Separator orientation="vertical" className="mx-1 h-6" />
        <Button
          variant="ghost"
          size="icon"
          aria-label="About Brenvale"
          onClick={() => setAboutOpen(true)}
        >
          <Info aria-hidden />
        </Button>
      </div>
      <AboutDialog open={aboutOpen} onOpenChange={setAboutOpen} />
    </header>
  );
}
