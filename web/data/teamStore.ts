// The active planner's organisation: departments, their teams, their members.
import { produce } from 'immer';
import { create } from 'zustand';
import { reportError } from './errors';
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

export interface TeamStoreState {
  departments: Department[];
  loading: boolean;
  loadDepartments(plannerId: number): Promise<void>;
  createDepartment(plannerId: number, name: string): Promise<number>;
  updateDepartment(departmentId: number, name: string): Promise<void>;
  deleteDepartment(departmentId: number): Promise<void>;
  createTeam(departmentId: number, name: string, color: string): Promise<number>;
  updateTeam(teamId: number, name: string, color: string): Promise<void>;
  deleteTeam(teamId: number): Promise<void>;
  createMember(teamId: number, name: string, role: string, fte: number): Promise<number>;
  updateMember(memberId: number, name: string, role: string, fte: number): Promise<void>;
  deleteMember(memberId: number): Promise<void>;
  reorderMembers(teamId: number, memberIds: readonly number[]): Promise<void>;
  updateMemberAutoFill(memberId: number, setting: AutoFillOverride): Promise<void>;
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
        reportError('Failed to load teams', error);
      } finally {
        if (loads.isNewest(call)) set({ loading: false });
      }
    },

    async createDepartment(plannerId, name) {
      const id = await dbInsertDepartment(plannerId, name);
      if (isActivePlanner(plannerId)) {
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
      await dbRenameDepartment(departmentId, name);
      update((departments) => {
        const department = departments.find((d) => d.id === departmentId);
        if (department) department.name = name;
      });
    },

    async deleteDepartment(departmentId) {
      await dbDeleteDepartment(departmentId);
      set((s) => ({ departments: s.departments.filter((d) => d.id !== departmentId) }));
    },

    async createTeam(departmentId, name, color) {
      const id = await dbInsertTeam(departmentId, name, color);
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
      await dbUpdateTeam(teamId, name, color);
      update((departments) => {
        const team = findTeam(departments, teamId);
        if (team) Object.assign(team, { name, color });
      });
    },

    async deleteTeam(teamId) {
      await dbDeleteTeam(teamId);
      update((departments) => {
        for (const department of departments) {
          department.teams = department.teams.filter((t) => t.id !== teamId);
        }
      });
    },

    async createMember(teamId, name, role, fte) {
      const id = await dbInsertMember(teamId, name, role, fte);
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
      await dbUpdateMember(memberId, name, role, fte);
      update((departments) => {
        const member = findMember(departments, memberId);
        if (member) Object.assign(member, { name, role, fte });
      });
    },

    async deleteMember(memberId) {
      await dbDeleteMember(memberId);
      update((departments) => {
        for (const department of departments) {
          for (const team of department.teams) {
            team.members = team.members.filter((m) => m.id !== memberId);
          }
        }
      });
    },

    async reorderMembers(teamId, memberIds) {
      await dbSetMemberSortOrders(memberIds);
      update((departments) => {
        const team = findTeam(departments, teamId);
        if (!team) return;
        const position = (m: TeamMember) => memberIds.indexOf(m.id);
        team.members = [...team.members]
          .sort((a, b) => position(a) - position(b))
          .map((m, i) => ({ ...m, sort_order: i }));
      });
    },

    async updateMemberAutoFill(memberId, setting) {
      await dbSetMemberAutoFill(memberId, setting);
      update((departments) => {
        const member = findMember(departments, memberId);
        if (member) member.auto_fill_periods = setting;
      });
    },
  };
});
