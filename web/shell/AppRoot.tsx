import { useEffect, useRef, useState } from 'react';
import { LayoutDashboard } from 'lucide-react';
import { AbsencesPage } from '../absences/AbsencesPage';
import { useAllocationStore } from '../data/allocationStore';
import { isActivePlanner, usePlannerStore } from '../data/plannerStore';
import { useSkillStore } from '../data/skillStore';
import { findMember, findTeam, useTeamStore } from '../data/teamStore';
import type { Department, Planner, Team, TeamMember } from '../data/types';
import { useDatabaseReady } from '../data/useDatabaseReady';
import { DashboardPage } from '../dashboard/DashboardPage';
import { CategoriesPage } from '../organisation/CategoriesPage';
import { DepartmentDialog } from '../organisation/DepartmentDialog';
import { MemberDialog } from '../organisation/MemberDialog';
import { MemberSheet } from '../organisation/MemberSheet';
import { SkillsMatrix } from '../organisation/SkillsMatrix';
import { TeamDialog } from '../organisation/TeamDialog';
import { TeamsBoard } from '../organisation/TeamsBoard';
import { ProjectsPage } from '../projects/ProjectsPage';
import { generatePeriods } from '../rules/generatePeriods';
import { ConfirmDialog, EmptyState, Toaster, TooltipProvider } from '../ui';
import { AppHeader } from './AppHeader';
import { AppSidebar } from './AppSidebar';
import {
  departmentDeleteDescription,
  memberRemoveDescription,
  teamDeleteDescription,
} from './deleteConfirmations';
import { loadPlannerCellData, runPlannerLoadChain, type StopFlag } from './plannerLoadChain';
import { PlannerDialog, type PlannerDialogValues } from './PlannerDialog';
import { PlannerGrid } from '../grid';
import { useUiStore } from './uiStore';

/** The one root view: the database gate, then the frame, the views and the shared dialogs. */
export function AppRoot() {
  const { ready, error } = useDatabaseReady();
  if (error !== null) {
    return (
      <div className="flex h-screen flex-col items-center justify-center gap-2 p-6 text-center">
        <h1 className="text-xl font-semibold text-destructive">Database Error</h1>
        <p className="max-w-xl text-sm break-words text-muted-foreground">{error}</p>
      </div>
    );
  }
  if (!ready) {
    return (
      <div className="flex h-screen items-center justify-center text-muted-foreground">
        Loading...
      </div>
    );
  }
  return <ReadyApp />;
}

/** Starts the shared loads once, and the load chain whenever the active planner changes. */
function useStartupLoads(): void {
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void useUiStore.getState().restoreUiState();
    void usePlannerStore.getState().loadPlanners();
    void useAllocationStore.getState().loadCategories();
    void useSkillStore.getState().loadSkills();
    void useSkillStore.getState().loadCategories();
    // Loaded on demand and not awaited: the start-up never waits for the network.
    import('./checkForUpdates')
      .then(({ checkForUpdates }) => checkForUpdates({ silent: true }))
      .catch((error: unknown) => console.error('Update check failed:', error));
  }, []);

  const activePlannerId = usePlannerStore((s) => s.activePlannerId);
  useEffect(() => {
    if (activePlannerId === null) {
      useTeamStore.setState({ departments: [] });
      return;
    }
    const stop: StopFlag = { stopped: false };
    void runPlannerLoadChain(activePlannerId, stop);
    return () => {
      stop.stopped = true;
    };
  }, [activePlannerId]);
}

interface DialogState<T> {
  open: boolean;
  record: T | null;
}

const closed = { open: false, record: null };

function ReadyApp() {
  useStartupLoads();
  const activePlannerId = usePlannerStore((s) => s.activePlannerId);
  const departments = useTeamStore((s) => s.departments);
  const teamStore = useTeamStore.getState();

  const [plannerDialog, setPlannerDialog] = useState<DialogState<Planner>>(closed);
  const [departmentDialog, setDepartmentDialog] = useState<DialogState<Department>>(closed);
  const [teamDialog, setTeamDialog] = useState<DialogState<Team> & { departmentId: number | null }>(
    { ...closed, departmentId: null },
  );
  const [memberDialog, setMemberDialog] = useState<
    DialogState<TeamMember> & { teamId: number | null }
  >({ ...closed, teamId: null });
  const [deletingDepartment, setDeletingDepartment] = useState<Department | null>(null);
  const [deletingTeam, setDeletingTeam] = useState<Team | null>(null);
  const [removingMember, setRemovingMember] = useState<TeamMember | null>(null);

  const newPlanner = () => setPlannerDialog({ open: true, record: null });
  const editPlanner = () => {
    const active = usePlannerStore.getState().getActivePlanner();
    if (active) setPlannerDialog({ open: true, record: active });
  };
  const newDepartment = () => setDepartmentDialog({ open: true, record: null });
  const renameDepartment = (department: Department) =>
    setDepartmentDialog({ open: true, record: department });
  const newTeam = (departmentId: number) =>
    setTeamDialog({ open: true, record: null, departmentId });
  const editTeam = (record: Team) =>
    setTeamDialog({ open: true, record, departmentId: record.department_id });
  const newMember = (teamId: number) => setMemberDialog({ open: true, record: null, teamId });
  const editMember = (record: TeamMember) =>
    setMemberDialog({ open: true, record, teamId: record.team_id });

  const savePlanner = async (editing: Planner | null, values: PlannerDialogValues) => {
    const store = usePlannerStore.getState();
    const { name, viewType, sprintLengthDays, startDate } = values;
    if (!editing) {
      // The new planner becomes active without being stored as the choice: a restart reopens
      // the planner last chosen in the picker.
      const id = await store.createPlanner(name, viewType, sprintLengthDays, startDate);
      if (!values.autoFill) await store.updateAutoFillDefault(id, false);
      return;
    }
    await store.updatePlanner(editing.id, name, viewType, sprintLengthDays, startDate);
    if (!values.regenerate) return;
    const periods = generatePeriods(startDate, viewType, sprintLengthDays);
    await useAllocationStore.getState().regeneratePeriods(editing.id, periods);
    if (!isActivePlanner(editing.id)) return;
    await loadPlannerCellData(editing.id, {
      get stopped() {
        return !isActivePlanner(editing.id);
      },
    });
  };

  // The confirmations count what the store holds now, not what the record held when asked.
  const departmentToDelete =
    deletingDepartment &&
    (departments.find((d) => d.id === deletingDepartment.id) ?? deletingDepartment);
  const teamToDelete = deletingTeam && (findTeam(departments, deletingTeam.id) ?? deletingTeam);
  const memberToRemove =
    removingMember && (findMember(departments, removingMember.id) ?? removingMember);
  // Read from the store as texts: a change of allocations redraws the root only when an open
  // confirmation's count changes, not on every edit in the grid.
  const departmentDescription = useAllocationStore((s) =>
    departmentToDelete ? departmentDeleteDescription(departmentToDelete, s.allocations) : '',
  );
  const teamDescription = useAllocationStore((s) =>
    teamToDelete ? teamDeleteDescription(teamToDelete, s.allocations) : '',
  );
  const memberDescription = useAllocationStore((s) =>
    memberToRemove ? memberRemoveDescription(memberToRemove, s.allocations) : '',
  );

  return (
    <TooltipProvider>
      <div className="flex h-screen flex-col overflow-hidden">
        <AppHeader onNewPlanner={newPlanner} onEditPlanner={editPlanner} />
        <div className="flex min-h-0 flex-1">
          <AppSidebar
            onAddDepartment={newDepartment}
            onRenameDepartment={renameDepartment}
            onDeleteDepartment={setDeletingDepartment}
            onAddTeam={newTeam}
            onEditTeam={editTeam}
            onDeleteTeam={setDeletingTeam}
            onAddMember={newMember}
          />
          <main className="min-w-0 flex-1 overflow-auto">
            {activePlannerId === null ? (
              <EmptyState
                icon={LayoutDashboard}
                title="Welcome to Brenvale"
                description="Create your first planner to start managing team capacity."
                actionLabel="Create Planner"
                onAction={newPlanner}
              />
            ) : (
              <MainView
                onAddDepartment={newDepartment}
                onAddTeam={newTeam}
                onEditTeam={editTeam}
                onDeleteTeam={setDeletingTeam}
                onAddMember={newMember}
                onEditMember={editMember}
                onDeleteMember={setRemovingMember}
              />
            )}
          </main>
        </div>
      </div>

      <PlannerDialog
        open={plannerDialog.open}
        onOpenChange={(open) => setPlannerDialog((s) => ({ ...s, open }))}
        planner={plannerDialog.record}
        onSave={(values) => void savePlanner(plannerDialog.record, values)}
        onDelete={(id) => void usePlannerStore.getState().deletePlanner(id)}
      />
      <DepartmentDialog
        open={departmentDialog.open}
        onOpenChange={(open) => setDepartmentDialog((s) => ({ ...s, open }))}
        initialName={departmentDialog.record?.name}
        onSave={(name) => {
          const record = departmentDialog.record;
          if (record) void teamStore.updateDepartment(record.id, name);
          else if (activePlannerId !== null) void teamStore.createDepartment(activePlannerId, name);
        }}
      />
      <TeamDialog
        open={teamDialog.open}
        onOpenChange={(open) => setTeamDialog((s) => ({ ...s, open }))}
        initialName={teamDialog.record?.name}
        initialColor={teamDialog.record?.color}
        onSave={(name, color) => {
          const { record, departmentId } = teamDialog;
          if (record) void teamStore.updateTeam(record.id, name, color);
          else if (departmentId !== null) void teamStore.createTeam(departmentId, name, color);
        }}
      />
      <MemberDialog
        open={memberDialog.open}
        onOpenChange={(open) => setMemberDialog((s) => ({ ...s, open }))}
        initialName={memberDialog.record?.name}
        initialRole={memberDialog.record?.role}
        initialFte={memberDialog.record?.fte}
        onSave={(name, role, fte) => {
          const { record, teamId } = memberDialog;
          if (record) void teamStore.updateMember(record.id, name, role, fte);
          else if (teamId !== null) void teamStore.createMember(teamId, name, role, fte);
        }}
      />

      <ConfirmDialog
        open={departmentToDelete !== null}
        onOpenChange={(open) => !open && setDeletingDepartment(null)}
        title="Delete Department"
        description={departmentDescription}
        confirmLabel="Delete"
        variant="destructive"
        onConfirm={() =>
          departmentToDelete && void teamStore.deleteDepartment(departmentToDelete.id)
        }
      />
      <ConfirmDialog
        open={teamToDelete !== null}
        onOpenChange={(open) => !open && setDeletingTeam(null)}
        title="Delete Team"
        description={teamDescription}
        confirmLabel="Delete"
        variant="destructive"
        onConfirm={() => teamToDelete && void teamStore.deleteTeam(teamToDelete.id)}
      />
      <ConfirmDialog
        open={memberToRemove !== null}
        onOpenChange={(open) => !open && setRemovingMember(null)}
        title="Remove Member"
        description={memberDescription}
        confirmLabel="Remove"
        variant="destructive"
        onConfirm={() => memberToRemove && void teamStore.deleteMember(memberToRemove.id)}
      />
      <MemberSheet onEdit={editMember} />
      <Toaster />
    </TooltipProvider>
  );
}

type MainViewProps = Parameters<typeof TeamsBoard>[0];

/** The view named by `activeView`; views still to come show nothing of their own. */
function MainView(props: MainViewProps) {
  const activeView = useUiStore((s) => s.activeView);
  switch (activeView) {
    case 'planner':
      return <PlannerGrid onAddDepartment={props.onAddDepartment} />;
    case 'teams':
      return <TeamsBoard {...props} />;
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
