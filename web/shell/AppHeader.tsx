import { useState } from 'react';
import {
  Award,
  CalendarOff,
  FolderKanban,
  Info,
  LayoutDashboard,
  Layers,
  PanelLeft,
  PanelLeftClose,
  Plus,
  Settings,
  Table2,
  Users,
  type LucideIcon,
} from 'lucide-react';
import { usePlannerStore } from '../data/plannerStore';
import { HeaderFileMenus } from '../files/HeaderFileMenus';
import { Button, OptionSelect, Separator, Tooltip, TooltipContent, TooltipTrigger } from '../ui';
import { AboutDialog } from './AboutDialog';
import { appViews, useUiStore, type AppView } from '../app/uiStore';
import { headerTexts as texts } from '../texts/shell';

export function viewLabel(view: AppView): string {
  return view.charAt(0).toUpperCase() + view.slice(1);
}

const viewIcons: Record<AppView, LucideIcon> = {
  planner: Table2,
  teams: Users,
  projects: FolderKanban,
  absences: CalendarOff,
  skills: Award,
  categories: Layers,
  dashboard: LayoutDashboard,
};

/**
 * A view's button: its icon, and its name beside it in a wide window; below 90rem (where the
 * seven names no longer fit beside the planner's controls) the name is the button's tooltip and
 * stays its accessible name, so the header keeps to one line.
 */
function ViewButton({
  view,
  active,
  onSelect,
}: {
  view: AppView;
  active: boolean;
  onSelect: (view: AppView) => void;
}) {
  const Icon = viewIcons[view];
  const label = viewLabel(view);
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <Button
          size="sm"
          variant={active ? 'secondary' : 'ghost'}
          aria-current={active ? 'page' : undefined}
          className="shrink-0 px-2 min-[90rem]:px-3"
          onClick={() => onSelect(view)}
        >
          <Icon aria-hidden />
          <span className="sr-only min-[90rem]:not-sr-only">{label}</span>
        </Button>
      </TooltipTrigger>
      <TooltipContent side="bottom" className="min-[90rem]:hidden">
        {label}
      </TooltipContent>
    </Tooltip>
  );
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
    // One line down to the window's smallest width: below 90rem the views are icons. The
    // frame's texts are controls, not text to select.
    <header className="flex h-14 shrink-0 select-none items-center gap-2 border-b px-3 [&>*]:shrink-0">
      <Button
        variant="ghost"
        size="icon"
        aria-label={sidebarOpen ? texts.hideSidebar : texts.showSidebar}
        onClick={toggleSidebar}
      >
        {sidebarOpen ? <PanelLeftClose aria-hidden /> : <PanelLeft aria-hidden />}
      </Button>
      <OptionSelect
        aria-label={texts.planner}
        className="w-[200px] shrink-0"
        value={hasActive ? String(activePlannerId) : ''}
        onValueChange={(value) => usePlannerStore.getState().setActivePlanner(Number(value))}
        options={planners.map((planner) => ({ value: String(planner.id), label: planner.name }))}
        placeholder={texts.plannerPlaceholder}
      />
      <Button
        variant="outline"
        size="icon"
        aria-label={texts.newPlanner}
        onClick={() => openDialog({ kind: 'planner', planner: null })}
      >
        <Plus aria-hidden />
      </Button>
      {hasActive && (
        <Button
          variant="ghost"
          size="icon"
          aria-label={texts.plannerSettings}
          onClick={editPlanner}
        >
          <Settings aria-hidden />
        </Button>
      )}
      <Separator orientation="vertical" className="mx-1 h-6" />
      <HeaderFileMenus />
      <div className="ml-auto flex items-center gap-2">
        <nav aria-label={texts.views} className="flex items-center gap-1">
          {appViews.map((view) => (
            <ViewButton
              key={view}
              view={view}
              active={view === activeView}
              onSelect={setActiveView}
            />
          ))}
        </nav>
        <Separator orientation="vertical" className="mx-1 h-6" />
        <Button
          variant="ghost"
          size="icon"
          aria-label={texts.about}
          onClick={() => setAboutOpen(true)}
        >
          <Info aria-hidden />
        </Button>
      </div>
      <AboutDialog open={aboutOpen} onOpenChange={setAboutOpen} />
    </header>
  );
}
