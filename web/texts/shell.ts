// Every text of the shell: the header, the sidebar, the root view, the About
// box and the update toasts, the planner dialog and what the planner store
// reports, and the screen shown when the database cannot be opened.

/** The action that shows a file in the platform's file manager. */
export const revealTexts = {
  finder: 'Show in Finder',
  explorer: 'Show in Explorer',
  files: 'Show in Files',
} as const;

/** The header. */
export const headerTexts = {
  planner: 'Planner',
  plannerPlaceholder: 'Select planner...',
  newPlanner: 'New planner',
  plannerSettings: 'Planner settings',
  views: 'Views',
  about: 'About Brenvale',
  hideSidebar: 'Hide sidebar',
  showSidebar: 'Show sidebar',
} as const;

/** The root view: loading, and the welcome before the first planner. */
export const rootTexts = {
  welcomeTitle: 'Welcome to Brenvale',
  welcomeDescription: 'Create your first planner to start managing team capacity.',
  createPlanner: 'Create Planner',
  loading: 'Loading...',
} as const;

/** The sidebar: the tree of departments, teams and members. */
export const sidebarTexts = {
  createPlannerFirst: 'Create a planner first',
  addDepartment: 'Add department',
  noDepartments: 'No departments yet. Click + to create one.',
  departments: 'Departments',
  noTeams: 'No teams',
  noMembers: 'No members',
  teams: 'Teams',
  collapse: (name: string) => `Collapse ${name}`,
  expand: (name: string) => `Expand ${name}`,
  options: (name: string) => `Options for ${name}`,
  addTeam: 'Add Team',
  renameDepartment: 'Rename',
  addMember: 'Add Member',
  editTeam: 'Edit Team',
  delete: 'Delete',
} as const;

/** The About box. */
export const aboutTexts = {
  website: 'Website',
  developer: 'Developer',
  version: (version: string) => `Version ${version}`,
  versionUnavailable: 'Version unavailable',
  aboutTab: 'About',
  shortcutsTab: 'Keyboard Shortcuts',
  summary:
    'A desktop application for team leaders to manage departmental and team staff resources.',
  data: 'Data & backups',
  checking: 'Checking…',
  checkForUpdates: 'Check for Updates',
  checkingStatus: 'Checking for updates…',
  dataFolderFailedLog: 'Failed to read the data folder:',
} as const;

/** The update check's and the install's toasts. */
export const updateTexts = {
  checkFailedLog: 'Update check failed:',
  checkFailed: 'Update check failed',
  available: (version: string) => `Update available: v${version}`,
  availableHint: 'Installing restarts the app when done.',
  install: 'Install & Restart',
  upToDate: "You're up to date",
  downloading: (version: string) => `Downloading v${version}…`,
  installed: 'Update installed — restarting',
  failed: 'Update failed',
} as const;

/** The planner dialog. */
export const plannerDialogTexts = {
  name: 'Name',
  namePlaceholder: 'e.g. Q1 2026 Planning',
  viewType: 'View Type',
  sprintLength: 'Sprint Length (days)',
  startDate: 'Start Date',
  yesDelete: 'Yes, delete',
  no: 'No',
  delete: 'Delete Planner',
  newTitle: 'New Planner',
  editTitle: 'Edit Planner',
  newDescription: 'Create a new brenvale.',
  editDescription: 'Update your planner settings.',
  create: 'Create Planner',
  save: 'Save Changes',
  autoFill: 'Auto-fill new periods',
  autoFillHint:
    "When adding a new period, copy each member's most recent allocation into the new column.",
  regenerateTitle: 'Periods will be regenerated',
  regenerateWarning:
    'Changing the view type, start date, or sprint length will replace all existing period ' +
    'columns. Any allocation data tied to old periods will be removed.',
  confirmDelete: 'Are you sure?',
  sprintLengthProblem: (min: number, max: number) => `A sprint lasts ${min} to ${max} whole days.`,
} as const;

/** What the planner store and the planner dialog's actions report. */
export const plannerTexts = {
  loadFailed: 'Failed to load planners',
  loadDataFailedLog: 'Failed to load planner data:',
  createFailed: 'Failed to create planner',
  saveFailed: 'Failed to save planner',
  regenerateFailed: 'Failed to regenerate periods — nothing changed',
  deleteFailed: 'Failed to delete planner',
} as const;

/** The screen shown in place of the app when the database cannot be opened. */
export const databaseErrorTexts = {
  title: 'Database Error',
  keptIn: 'Your data is kept in',
  copiedTo: 'A copy of it is taken at every start, in',
  lookingForBackup: 'Looking for a backup that passes the database check…',
  noGoodBackup: 'None of the backups passes the database check.',
  newestGoodBackup: 'The newest backup that passes the database check is',
  recoverFromAny: (files: string) =>
    `To recover, quit Brenvale, remove ${files} from the data folder, and copy the files of a backup folder into it.`,
  recoverFromThat: (files: string) =>
    `To recover, quit Brenvale, remove ${files} from the data folder, and copy the files of that backup folder into it.`,
  dataFolderFailed: 'Failed to find the data folder',
  backupsFailed: 'Failed to check the backups',
} as const;
