// The dialogs several views open through the UI store: the planner, department,
// team and member dialogs and the three delete confirmations.
import { useAllocationStore } from '../data/allocationStore';
import { isActivePlanner, usePlannerStore } from '../data/plannerStore';
import { findMember, findTeam, useTeamStore } from '../data/teamStore';
import { reportError } from '../data/errors';
import type { Planner } from '../model/types';
import { DepartmentDialog } from '../organisation/DepartmentDialog';
import { MemberDialog } from '../organisation/MemberDialog';
import { TeamDialog } from '../organisation/TeamDialog';
import { generatePeriods } from '../rules/generatePeriods';
import { ConfirmDialog } from '../ui';
import {
  departmentDeleteDescription,
  memberRemoveDescription,
  organisationDeleteTexts,
  teamDeleteDescription,
} from '../texts/organisation';
import { loadPlannerCellData } from './plannerLoadChain';
import { PlannerDialog, type PlannerDialogValues } from './PlannerDialog';
import { useUiStore } from '../app/uiStore';
import { plannerTexts } from '../texts/shell';

/**
 * Stores the dialog's values, true once stored. A change of the planner's
 * timeline replaces its periods in the same transaction as its settings, so a
 * failure leaves the planner, its periods and their values as they were; the
 * dialog then stays open with what was typed.
 */
async function savePlanner(editing: Planner | null, values: PlannerDialogValues): Promise<boolean> {
  const store = usePlannerStore.getState();
  const { name, viewType, sprintLengthDays, startDate } = values;
  const autoFillDefault = values.autoFill ? 1 : 0;
  if (!editing) {
    try {
      // The new planner becomes active without being stored as the choice: a restart reopens
      // the planner last chosen in the picker.
      await store.createPlanner(name, viewType, sprintLengthDays, startDate, autoFillDefault);
      return true;
    } catch (error) {
      reportError(plannerTexts.createFailed, error);
      return false;
    }
  }
  const settings = { name, viewType, sprintLengthDays, startDate, autoFillDefault } as const;
  try {
    if (!values.regenerate) {
      await store.updatePlanner(editing.id, settings);
      return true;
    }
    const periods = generatePeriods(startDate, viewType, sprintLengthDays);
    await store.updatePlanner(editing.id, settings, (stored) =>
      useAllocationStore.getState().regeneratePeriods(editing.id, periods, stored),
    );
  } catch (error) {
    reportError(values.regenerate ? plannerTexts.regenerateFailed : plannerTexts.saveFailed, error);
    return false;
  }
  // The new periods have no values yet; what else the planner holds reloads behind the dialog.
  if (isActivePlanner(editing.id)) {
    void loadPlannerCellData(editing.id, {
      get stopped() {
        return !isActivePlanner(editing.id);
      },
    });
  }
  return true;
}

export function AppDialogs() {
  const dialog = useUiStore((s) => s.dialog);
  const departments = useTeamStore((s) => s.departments);
  const teamStore = useTeamStore.getState();
  const closeOnChange = (open: boolean) => {
    if (!open && dialog) useUiStore.getState().closeDialog(dialog);
  };

  const planner = dialog?.kind === 'planner' ? dialog : null;
  const department = dialog?.kind === 'department' ? dialog : null;
  const team = dialog?.kind === 'team' ? dialog : null;
  const member = dialog?.kind === 'member' ? dialog : null;

  // The confirmations count what the store holds now, not what the record held when asked.
  const deletingDepartment = dialog?.kind === 'deleteDepartment' ? dialog.department : null;
  const deletingTeam = dialog?.kind === 'deleteTeam' ? dialog.team : null;
  const removingMember = dialog?.kind === 'removeMember' ? dialog.member : null;
  const departmentToDelete =
    deletingDepartment &&
    (departments.find((d) => d.id === deletingDepartment.id) ?? deletingDepartment);
  const teamToDelete = deletingTeam && (findTeam(departments, deletingTeam.id) ?? deletingTeam);
  const memberToRemove =
    removingMember && (findMember(departments, removingMember.id) ?? removingMember);
  // Read from the store as texts: a change of allocations redraws the dialogs only when an open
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
    <>
      <PlannerDialog
        open={planner !== null}
        onOpenChange={closeOnChange}
        planner={planner?.planner ?? null}
        onSave={(values) => savePlanner(planner?.planner ?? null, values)}
        onDelete={(id) =>
          void usePlannerStore
            .getState()
            .deletePlanner(id)
            .catch((error: unknown) => reportError(plannerTexts.deleteFailed, error))
        }
      />
      <DepartmentDialog
        open={department !== null}
        onOpenChange={closeOnChange}
        department={department?.department ?? null}
        onSave={(name) => {
          const record = department?.department;
          const activePlannerId = usePlannerStore.getState().activePlannerId;
          if (record) return teamStore.updateDepartment(record.id, name);
          if (activePlannerId === null) return true;
          return teamStore.createDepartment(activePlannerId, name).then((id) => id !== null);
        }}
      />
      <TeamDialog
        open={team !== null}
        onOpenChange={closeOnChange}
        team={team?.team ?? null}
        onSave={(name, color) => {
          if (!team) return;
          if (team.team) return teamStore.updateTeam(team.team.id, name, color);
          return teamStore.createTeam(team.departmentId, name, color).then((id) => id !== null);
        }}
      />
      <MemberDialog
        open={member !== null}
        onOpenChange={closeOnChange}
        member={member?.member ?? null}
        onSave={(name, role, fte) => {
          if (!member) return;
          if (member.member) return teamStore.updateMember(member.member.id, name, role, fte);
          return teamStore.createMember(member.teamId, name, role, fte).then((id) => id !== null);
        }}
      />

      <ConfirmDialog
        open={departmentToDelete !== null}
        onOpenChange={closeOnChange}
        title={organisationDeleteTexts.deleteDepartmentTitle}
        description={departmentDescription}
        confirmLabel={organisationDeleteTexts.delete}
        variant="destructive"
        onConfirm={() =>
          departmentToDelete && void teamStore.deleteDepartment(departmentToDelete.id)
        }
      />
      <ConfirmDialog
        open={teamToDelete !== null}
        onOpenChange={closeOnChange}
        title={organisationDeleteTexts.deleteTeamTitle}
        description={teamDescription}
        confirmLabel={organisationDeleteTexts.delete}
        variant="destructive"
        onConfirm={() => teamToDelete && void teamStore.deleteTeam(teamToDelete.id)}
      />
      <ConfirmDialog
        open={memberToRemove !== null}
        onOpenChange={closeOnChange}
        title={organisationDeleteTexts.removeMemberTitle}
        description={memberDescription}
        confirmLabel={organisationDeleteTexts.remove}
        variant="destructive"
        onConfirm={() => memberToRemove && void teamStore.deleteMember(memberToRemove.id)}
      />
    </>
  );
}
