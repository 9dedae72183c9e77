// Interface state: the current view, whether the sidebar shows, the member
// sheet and the dialog open over the views. View and sidebar survive restarts
// through two settings.
import { create } from 'zustand';
import { dbGetSetting, persistSetting } from '../data/settings';
import type { Department, Planner, Team, TeamMember } from '../model/types';

export const appViews = [
  'planner',
  'teams',
  'projects',
  'absences',
  'skills',
  'categories',
  'dashboard',
] as const;

export type AppView = (typeof appViews)[number];

export const ACTIVE_VIEW_SETTING = 'active_view';
export const SIDEBAR_OPEN_SETTING = 'sidebar_open';

export function isAppView(value: string | null): value is AppView {
  return (appViews as readonly (string | null)[]).includes(value);
}

/**
 * A dialog that several views open, with the record it is about (null for a new one) and, for a
 * new team or member, where it goes. One is open at a time; the root view draws it.
 */
export type AppDialog =
  | { kind: 'planner'; planner: Planner | null }
  | { kind: 'department'; department: Department | null }
  | { kind: 'team'; team: Team | null; departmentId: number }
  | { kind: 'member'; member: TeamMember | null; teamId: number }
  | { kind: 'deleteDepartment'; department: Department }
  | { kind: 'deleteTeam'; team: Team }
  | { kind: 'removeMember'; member: TeamMember };

export interface UiStoreState {
  activeView: AppView;
  sidebarOpen: boolean;
  editingMemberId: number | null;
  memberSheetOpen: boolean;
  dialog: AppDialog | null;
  setActiveView: (view: AppView) => void;
  toggleSidebar: () => void;
  restoreUiState: () => Promise<void>;
  openMemberSheet: (memberId: number) => void;
  closeMemberSheet: () => void;
  openDialog: (dialog: AppDialog) => void;
  /** Closes the dialog, unless another one has been opened in its place meanwhile. */
  closeDialog: (dialog: AppDialog) => void;
}

export const useUiStore = create<UiStoreState>()((set, get) => ({
  activeView: 'planner',
  sidebarOpen: true,
  editingMemberId: null,
  memberSheetOpen: false,
  dialog: null,

  setActiveView(view) {
    set({ activeView: view });
    persistSetting(ACTIVE_VIEW_SETTING, view);
  },

  toggleSidebar() {
    const sidebarOpen = !get().sidebarOpen;
    set({ sidebarOpen });
    persistSetting(SIDEBAR_OPEN_SETTING, sidebarOpen ? '1' : '0');
  },

  async restoreUiState() {
    try {
      const [view, sidebar] = await Promise.all([
        dbGetSetting(ACTIVE_VIEW_SETTING),
        dbGetSetting(SIDEBAR_OPEN_SETTING),
      ]);
      if (isAppView(view)) set({ activeView: view });
      if (sidebar !== null) set({ sidebarOpen: sidebar === '1' });
    } catch (error) {
      console.error('Failed to restore UI state:', error);
    }
  },

  openMemberSheet(memberId) {
    set({ editingMemberId: memberId, memberSheetOpen: true });
  },

  closeMemberSheet() {
    set({ editingMemberId: null, memberSheetOpen: false });
  },

  openDialog(dialog) {
    set({ dialog });
  },

  closeDialog(dialog) {
    if (get().dialog === dialog) set({ dialog: null });
  },
}));
