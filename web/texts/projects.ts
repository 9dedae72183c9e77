// Every text of the projects feature: the page, the project dialog, the delete
// confirmation and the project store's toasts.
import { plural } from '../rules/plural';

export const projectsPageTexts = {
  title: 'Projects',
  newProject: 'New Project',
  intro:
    'Projects break the "Project Work" category down into named initiatives. Assign ' +
    "per-member percentages from the planner grid's cell popover; the dashboard tracks FTE " +
    'per project against its target.',
  emptyTitle: 'No Projects Yet',
  emptyDescription: 'Create your first project to start tracking who works on what.',
  list: 'Projects',
  fte: (fte: string) => `${fte} FTE`,
  target: (target: string) => `/ ${target} target`,
  edit: (name: string) => `Edit ${name}`,
  delete: (name: string) => `Delete ${name}`,
  deleteTitle: 'Delete Project',
  deleteConfirm: 'Delete',
} as const;

export function projectDeleteDescription(name: string, entries: number): string {
  const removed = plural(entries, 'project allocation entry', 'project allocation entries');
  return `Deleting "${name}" permanently removes ${removed} across all periods. Members' overall Project Work percentages are not changed. This cannot be undone.`;
}

export const projectDialogTexts = {
  newTitle: 'New Project',
  editTitle: 'Edit Project',
  description: `Split "Project Work" allocations across projects from the planner grid's cell popover.`,
  create: 'Create Project',
  save: 'Save',
  name: 'Project Name',
  namePlaceholder: 'e.g. Checkout Redesign',
  color: 'Color',
  target: 'Target (FTE, optional)',
  targetPlaceholder: 'e.g. 2.0',
  start: 'Start (optional)',
  noStartDate: 'No start date',
  noEndDate: 'No end date',
  end: 'End (optional)',
} as const;

export const projectStoreTexts = {
  nameTaken: (name: string) => `A project named "${name}" already exists`,
  nameTakenWhy: 'Project names must be unique so exports stay unambiguous.',
  loadFailed: 'Failed to load projects',
  createFailed: 'Failed to create project',
  updateFailed: 'Failed to update project',
  deleteFailed: 'Failed to delete project',
  saveAllocationFailed: 'Failed to save project allocation — change reverted',
  allocationReplaced: 'Failed to save project allocation (a later value follows):',
  readBackAllocation: 'Failed to read back project allocation:',
} as const;
