import { useCallback, useMemo, useRef, useState, type ReactNode } from 'react';
import { CalendarDays, Minus, Plus } from 'lucide-react';
import { Button, ConfirmDialog, EmptyState, Tooltip, TooltipContent, TooltipTrigger } from '../ui';
import { useAbsenceStore } from '../data/absenceStore';
import { useAllocationStore } from '../data/allocationStore';
import { usePlannerStore } from '../data/plannerStore';
import { useTeamStore } from '../data/teamStore';
import type { Period } from '../model/types';
import { currentPeriod, periodContainingToday } from '../rules/periods';
import { useUiStore } from '../app/uiStore';
import { CellContextMenu } from './CellContextMenu';
import { EditPeriodDialog } from './EditPeriodDialog';
import { GridBody } from './GridBody';
import { OverSpareStrip } from './OverSpareStrip';
import { PeriodHeaderMenu, type PeriodMenuState } from './PeriodHeaderMenu';
import { GRID_REGION_ATTRIBUTE } from './cellFocus';
import { handleGridKeyDown, isGridKeyTarget } from './gridKeyboard';
import { autoFillStates, holidayNamesByPeriod, timeOffPeriods, visibleTeams } from './gridModel';
import { GridTooltip } from './gridTooltip';
import { membersInRowOrder } from '../rules/memberOrder';
import {
  addNextPeriod,
  copyFromPreviousPeriod,
  membersWithAllocations,
  removeConfirmationText,
  removePeriodNow,
  savePeriodEdit,
} from './periodActions';
import { plannerGridTexts as texts } from '../texts/grid';

interface RemoveConfirmation {
  period: Period;
  count: number;
}

/** The "planner" view: members by periods, grouped by team, with period management. */
export function PlannerGrid() {
  const planner = usePlannerStore((s) => s.planners.find((p) => p.id === s.activePlannerId));
  const departments = useTeamStore((s) => s.departments);
  const periods = useAllocationStore((s) => s.periods);
  const timeOff = useAbsenceStore((s) => s.timeOff);
  const holidays = useAbsenceStore((s) => s.holidays);

  const members = useMemo(() => membersInRowOrder(departments), [departments]);
  const teams = useMemo(() => visibleTeams(departments), [departments]);
  const rowOrder = useMemo(() => members.map((m) => m.id), [members]);
  const columnOrder = useMemo(() => periods.map((p) => p.id), [periods]);
  const highlighted = useMemo(() => periodContainingToday(periods), [periods]);
  const current = useMemo(() => currentPeriod(periods), [periods]);
  const absences = useMemo(() => timeOffPeriods(timeOff, periods), [timeOff, periods]);
  const holidayNames = useMemo(() => holidayNamesByPeriod(periods, holidays), [periods, holidays]);
  const plannerDefault = planner?.auto_fill_default ?? 1;
  const autoFill = useMemo(
    () => autoFillStates(members, plannerDefault),
    [members, plannerDefault],
  );

  const [removal, setRemoval] = useState<RemoveConfirmation | null>(null);
  const [periodMenu, setPeriodMenu] = useState<PeriodMenuState | null>(null);
  const [editing, setEditing] = useState<Period | null>(null);
  // One callback for the life of the grid: a redraw of the grid leaves the period headers alone.
  const openPeriodMenu = useCallback(
    (x: number, y: number, periodId: number) => setPeriodMenu({ x, y, periodId }),
    [],
  );
  const [busy, setBusy] = useState(false);
  const regionRef = useRef<HTMLDivElement>(null);

  const hasTable = members.length > 0;
  const highlightedId = highlighted?.id;
  const plannerId = planner?.id;

  // One add or remove at a time: a second click would work from the same last period.
  const runPeriodChange = (work: () => Promise<void>) => {
    if (busy) return;
    setBusy(true);
    // The period actions report their own failures.
    void work().finally(() => setBusy(false));
  };

  const removeLast = () => {
    const last = periods.at(-1);
    if (!planner || !last || periods.length <= 1 || busy) return;
    const count = membersWithAllocations(last.id, members);
    if (count === 0) runPeriodChange(() => removePeriodNow(planner.id, last));
    else setRemoval({ period: last, count });
  };

  if (!hasTable) {
    return departments.length === 0 ? (
      <EmptyState
        icon={CalendarDays}
        headingLevel={1}
        title={texts.noMembersTitle}
        description={texts.noDepartmentsDescription}
        actionLabel={texts.addFirstDepartment}
        onAction={() => useUiStore.getState().openDialog({ kind: 'department', department: null })}
      />
    ) : (
      <EmptyState
        icon={CalendarDays}
        headingLevel={1}
        title={texts.noMembersTitle}
        description={texts.noMembersDescription}
        actionLabel={texts.goToTeams}
        onAction={() => useUiStore.getState().setActiveView('teams')}
      />
    );
  }

  return (
    <div
      ref={regionRef}
      {...{ [GRID_REGION_ATTRIBUTE]: '' }}
      role="region"
      aria-label={texts.grid}
      tabIndex={0}
      className="flex h-full min-h-0 flex-col outline-none focus-visible:ring-2 focus-visible:ring-inset focus-visible:ring-ring"
      onKeyDown={(event) => {
        if (isGridKeyTarget(event.target, regionRef.current)) {
          handleGridKeyDown(event, { rowOrder, columnOrder });
        }
      }}
    >
      <h1 className="sr-only">{texts.heading}</h1>
      {current && <OverSpareStrip period={current} members={members} />}
      <GridBody
        teams={teams}
        periods={periods}
        columnOrder={columnOrder}
        highlightedId={highlightedId}
        plannerId={plannerId}
        holidayNames={holidayNames}
        absences={absences}
        autoFill={autoFill}
        onOpenPeriodMenu={openPeriodMenu}
        periodButtons={
          <div className="flex items-center gap-1">
            <IconButton
              label={texts.addPeriod}
              disabled={busy}
              onClick={() => runPeriodChange(addNextPeriod)}
            >
              <Plus className="h-4 w-4" aria-hidden />
            </IconButton>
            {periods.length > 1 && (
              <IconButton label={texts.removeLastPeriod} disabled={busy} onClick={removeLast}>
                <Minus className="h-4 w-4" aria-hidden />
              </IconButton>
            )}
          </div>
        }
      />

      <CellContextMenu />
      <GridTooltip />
      <PeriodHeaderMenu
        menu={periodMenu}
        isFirst={periodMenu !== null && periods[0]?.id === periodMenu.periodId}
        onClose={() => setPeriodMenu(null)}
        onEdit={(periodId) => setEditing(periods.find((p) => p.id === periodId) ?? null)}
        onCopyFromPrevious={(periodId) => void copyFromPreviousPeriod(periodId)}
      />
      <EditPeriodDialog
        period={editing}
        periods={periods}
        onOpenChange={(open) => !open && setEditing(null)}
        onSave={(edit) => {
          if (editing) void savePeriodEdit(editing, edit);
        }}
      />
      <ConfirmDialog
        open={removal !== null}
        onOpenChange={(open) => !open && setRemoval(null)}
        title={removal ? texts.removeTitle(removal.period.name) : ''}
        description={removal ? removeConfirmationText(removal.count) : ''}
        confirmLabel={texts.removeConfirm}
        variant="destructive"
        onConfirm={() => {
          const target = removal;
          if (planner && target) runPeriodChange(() => removePeriodNow(planner.id, target.period));
        }}
      />
    </div>
  );
}

function IconButton({
  label,
  disabled,
  onClick,
  children,
}: {
  label: string;
  disabled: boolean;
  onClick: () => void;
  children: ReactNode;
}) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <Button
          variant="outline"
          size="icon"
          className="h-7 w-7"
          aria-label={label}
          disabled={disabled}
          onClick={onClick}
        >
          {children}
        </Button>
      </TooltipTrigger>
      <TooltipContent>{label}</TooltipContent>
    </Tooltip>
  );
}
