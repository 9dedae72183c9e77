// Interface state: the current view, whether the sidebar shows, and the member
// sheet. View and sidebar survive restarts through two settings.
import { create } from 'zustand';
import { dbGetSetting, persistSetting } from '../data/settings';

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

export interface UiStoreState {
  activeView: AppView;
  sidebarOpen: boolean;
  editingMemberId: number | null;
  memberSheetOpen: boolean;
  setActiveView: (view: AppView) => void;
  toggleSidebar: () => void;
  restoreUiState: () => Promise<void>;
  openMemberSheet: (memberId: number) => void;
  closeMemberSheet: () => void;
}

export const useUiStore = create<UiStoreState>()((set, get) => ({
  activeView: 'planner',
  sidebarOpen: true,
  editingMemberId: null,
  memberSheetOpen: false,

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
}));

export const UiStore = useUiStore;
