// The active planner's organisation: departments, their teams, their members.
import { produce } from 'immer';
import { create } from 'zustand';
import { inserted, reportError, stored } from './errors';
import {
  dbDeleteDepartment,
  dbDeleteMember,
  dbDeleteTeam,
  dbInsertDepartment,
  dbInsertMember,
  dbInsertTeam,
  dbListOrganisation,
  dbRenameDepartment,
  dbSetMemberAutoFill,
  dbSetMemberSortOrders,
  dbUpdateMember,
  dbUpdateTeam,
} from './organisation';
import { isActivePlanner } from './plannerStore';
import { PlannerLoads } from './plannerLoads';
import type { AutoFillOverride, Department, Team, TeamMember } from '../model/types';
import { teamStoreTexts as texts } from '../texts/organisation';

export interface TeamStoreState {
  departments: Department[];
  loading: boolean;
  loadDepartments(plannerId: number): Promise<void>;
  // Each write reports its own failure under a title naming it: a create
  // answers the new id or null, the others whether the change was stored.
  createDepartment(plannerId: number, name: string): Promise<number | null>;
  updateDepartment(departmentId: number, name: string): Promise<boolean>;
  deleteDepartment(departmentId: number): Promise<boolean>;
  createTeam(departmentId: number, name: string, color: string): Promise<number | null>;
  updateTeam(teamId: number, name: string, color: string): Promise<boolean>;
  deleteTeam(teamId: number): Promise<boolean>;
  createMember(teamId: number, name: string, role: string, fte: number): Promise<number | null>;
  updateMember(memberId: number, name: string, role: string, fte: number): Promise<boolean>;
  deleteMember(memberId: number): Promise<boolean>;
  reorderMembers(teamId: number, memberIds: readonly number[]): Promise<boolean>;
  updateMemberAutoFill(memberId: number, setting: AutoFillOverride): Promise<boolean>;
}

export function findTeam(departments: Department[], teamId: number): Team | undefined {
  for (const department of departments) {
    const team = department.teams.find((t) => t.id === teamId);
    if (team) return team;
  }
  return undefined;
}

export function findMember(departments: Department[], memberId: number): TeamMember | undefined {
  for (const department of departments) {
    for (const team of department.teams) {
      const member = team.members.find((m) => m.id === memberId);
      if (member) return member;
    }
  }
  return undefined;
}

function nowIso(): string {
  return new Date().toISOString();
}

const loads = new PlannerLoads();

export const useTeamStore = create<TeamStoreState>()((set) => {
  const update = (recipe: (departments: Department[]) => void) =>
    set((s) => ({ departments: produce(s.departments, recipe) }));

  return {
    departments: [],
    loading: false,

    async loadDepartments(plannerId) {
      const call = loads.start();
      set({ loading: true });
      try {
        const departments = await dbListOrganisation(plannerId);
        // An older call that ends after a newer one has stored its tree is dropped.
        if (loads.mayStore(call, plannerId)) set({ departments });
      } catch (error) {
        reportError(texts.loadFailed, error);
      } finally {
        if (loads.isNewest(call)) set({ loading: false });
      }
    },

    async createDepartment(plannerId, name) {
      const id = await inserted(texts.createDepartmentFailed, () =>
        dbInsertDepartment(plannerId, name),
      );
      if (id !== null && isActivePlanner(plannerId)) {
        update((departments) => {
          departments.push({
            id,
            planner_id: plannerId,
            name,
            sort_order: departments.length,
            created_at: nowIso(),
            teams: [],
          });
        });
      }
      return id;
    },

    async updateDepartment(departmentId, name) {
      if (
        !(await stored(texts.renameDepartmentFailed, () => dbRenameDepartment(departmentId, name)))
      )
        return false;
      update((departments) => {
        const department = departments.find((d) => d.id === departmentId);
        if (department) department.name = name;
      });
      return true;
    },

    async deleteDepartment(departmentId) {
      if (!(await stored(texts.deleteDepartmentFailed, () => dbDeleteDepartment(departmentId))))
        return false;
      set((s) => ({ departments: s.departments.filter((d) => d.id !== departmentId) }));
      return true;
    },

    async createTeam(departmentId, name, color) {
      const id = await inserted(texts.createTeamFailed, () =>
        dbInsertTeam(departmentId, name, color),
      );
      if (id === null) return null;
      update((departments) => {
        const department = departments.find((d) => d.id === departmentId);
        department?.teams.push({
          id,
          department_id: departmentId,
          name,
          color,
          sort_order: department.teams.length,
          created_at: nowIso(),
          members: [],
        });
      });
      return id;
    },

    async updateTeam(teamId, name, color) {
      if (!(await stored(texts.updateTeamFailed, () => dbUpdateTeam(teamId, name, color))))
        return false;
      update((departments) => {
        const team = findTeam(departments, teamId);
        if (team) Object.assign(team, { name, color });
      });
      return true;
    },

    async deleteTeam(teamId) {
      if (!(await stored(texts.deleteTeamFailed, () => dbDeleteTeam(teamId)))) return false;
      update((departments) => {
        for (const department of departments) {
          department.teams = department.teams.filter((t) => t.id !== teamId);
        }
      });
      return true;
    },

    async createMember(teamId, name, role, fte) {
      const id = await inserted(texts.addMemberFailed, () =>
        dbInsertMember(teamId, name, role, fte),
      );
      if (id === null) return null;
      update((departments) => {
        const team = findTeam(departments, teamId);
        team?.members.push({
          id,
          team_id: teamId,
          name,
          role,
          avatar_url: '',
          fte,
          sort_order: team.members.length,
          created_at: nowIso(),
          auto_fill_periods: -1,
        });
      });
      return id;
    },

    async updateMember(memberId, name, role, fte) {
      if (
        !(await stored(texts.updateMemberFailed, () => dbUpdateMember(memberId, name, role, fte)))
      )
        return false;
      update((departments) => {
        const member = findMember(departments, memberId);
        if (member) Object.assign(member, { name, role, fte });
      });
      return true;
    },

    async deleteMember(memberId) {
      if (!(await stored(texts.removeMemberFailed, () => dbDeleteMember(memberId)))) return false;
      update((departments) => {
        for (const department of departments) {
          for (const team of department.teams) {
            team.members = team.members.filter((m) => m.id !== memberId);
          }
        }
      });
      return true;
    },

    async reorderMembers(teamId, memberIds) {
      if (!(await stored(texts.reorderFailed, () => dbSetMemberSortOrders(memberIds))))
        return false;
      update((departments) => {
        const team = findTeam(departments, teamId);
        if (!team) return;
        const position = (m: TeamMember) => memberIds.indexOf(m.id);
        team.members = [...team.members]
          .sort((a, b) => position(a) - position(b))
          .map((m, i) => ({ ...m, sort_order: i }));
      });
      return true;
    },

    async updateMemberAutoFill(memberId, setting) {
      if (!(await stored(texts.autoFillFailed, () => dbSetMemberAutoFill(memberId, setting))))
        return false;
      update((departments) => {
        const member = findMember(departments, memberId);
        if (member) member.auto_fill_periods = setting;
      });
      return true;
    },
  };
});
