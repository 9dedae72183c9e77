// Every text of the organisation feature: the teams board, its dialogs and
// confirmations, the member sheet, the categories and skills page, the skills
// matrix, the screen reader's words while members are dragged, and the team
// and skill stores' toasts and failure titles.
import type { Announcements, ScreenReaderInstructions } from '@dnd-kit/core';
import type { AllocationMap, Department, Team, TeamMember } from '../model/types';
import { countAllocationEntries } from '../rules/allocationEntries';
import { MAX_FTE, MIN_FTE } from '../rules/fte';
import { plural } from '../rules/plural';

/** The teams board. */
export const teamsBoardTexts = {
  /** The view's level-one heading, for assistive technology. */
  heading: 'Teams',
  emptyTitle: 'No Departments Yet',
  emptyDescription: 'Create your first department to start organizing teams.',
  addDepartment: 'Add Department',
  addTeam: 'Add Team',
  noMembers: 'No members yet',
  addMember: (team: string) => `Add member to ${team}`,
  edit: (team: string) => `Edit ${team}`,
  delete: (team: string) => `Delete ${team}`,
  members: (team: string) => `Members of ${team}`,
} as const;

/** A member's row on the teams board. */
export const memberRowTexts = {
  drag: (member: string) => `Drag ${member}`,
  edit: (member: string) => `Edit ${member}`,
  remove: (member: string) => `Remove ${member}`,
  fte: (fte: number) => `${fte} FTE`,
} as const;

/** The department dialog. */
export const departmentDialogTexts = {
  newTitle: 'New Department',
  editTitle: 'Rename Department',
  newDescription: 'Create a new department.',
  editDescription: 'Enter a new name for this department.',
  label: 'Department Name',
  placeholder: 'e.g. Engineering',
} as const;

/** The skill category dialog. */
export const skillCategoryDialogTexts = {
  newTitle: 'New Category',
  editTitle: 'Edit Category',
  newDescription: 'Create a new skill category.',
  editDescription: 'Update category name.',
  label: 'Category Name',
  placeholder: 'e.g. Frontend Development, DevOps',
} as const;

/** The buttons of a dialog that names one record (a department, a skill category). */
export const nameDialogTexts = {
  save: 'Save',
  create: 'Create',
} as const;

export const teamDialogTexts = {
  editTitle: 'Edit Team',
  newTitle: 'New Team',
  editDescription: 'Update team details.',
  newDescription: 'Create a new team.',
  save: 'Save',
  create: 'Create',
  name: 'Team Name',
  namePlaceholder: 'e.g. Frontend Team',
  color: 'Team Color',
} as const;

export const memberDialogTexts = {
  editTitle: 'Edit Member',
  newTitle: 'Add Team Member',
  editDescription: 'Update member details.',
  newDescription: 'Add a new team member.',
  save: 'Save',
  create: 'Add Member',
  name: 'Name',
  namePlaceholder: 'e.g. Jane Smith',
  role: 'Role',
  rolePlaceholder: 'e.g. Senior Developer',
  fte: 'FTE',
  fteHint: 'Full-time equivalent (0 - 2). Use 0.5 for part-time.',
  fteMissing: `Enter an FTE from ${MIN_FTE} to ${MAX_FTE} (1 is full time).`,
  fteOutOfRange: `FTE must be a number from ${MIN_FTE} to ${MAX_FTE} (1 is full time, 0.5 half time).`,
} as const;

export const skillDialogTexts = {
  editTitle: 'Edit Skill',
  newTitle: 'New Skill',
  editDescription: 'Update skill details.',
  newDescription: 'Create a new skill for tracking.',
  save: 'Save',
  create: 'Create',
  name: 'Skill Name',
  namePlaceholder: 'e.g. React, Python, AWS',
  category: 'Category',
  categoryPlaceholder: 'Select a category',
  color: 'Color',
} as const;

export const allocationCategoryDialogTexts = {
  editTitle: 'Edit Category',
  newTitle: 'New Allocation Category',
  description: 'Allocation categories are shared across all planners.',
  save: 'Save',
  create: 'Create Category',
  name: 'Name',
  namePlaceholder: 'e.g. Support Rota',
  color: 'Color',
  kind: 'Kind',
} as const;

/** The confirmations of deleting a department or a team and of removing a member. */
export const organisationDeleteTexts = {
  deleteDepartmentTitle: 'Delete Department',
  deleteTeamTitle: 'Delete Team',
  removeMemberTitle: 'Remove Member',
  delete: 'Delete',
  remove: 'Remove',
} as const;

const entries = (count: number) => plural(count, 'allocation entry', 'allocation entries');

function memberIdsOf(teams: readonly Team[]): Set<number> {
  return new Set(teams.flatMap((team) => team.members.map((member) => member.id)));
}

export function departmentDeleteDescription(
  department: Department,
  allocations: AllocationMap,
): string {
  const memberIds = memberIdsOf(department.teams);
  return (
    `Deleting "${department.name}" permanently removes ${plural(department.teams.length, 'team')}, ` +
    `${plural(memberIds.size, 'member')}, and ${entries(countAllocationEntries(allocations, memberIds))} ` +
    'across all periods. This cannot be undone.'
  );
}

export function teamDeleteDescription(team: Team, allocations: AllocationMap): string {
  const memberIds = memberIdsOf([team]);
  return (
    `Deleting "${team.name}" permanently removes ${plural(memberIds.size, 'member')} and ` +
    `${entries(countAllocationEntries(allocations, memberIds))} across all periods. This cannot be undone.`
  );
}

export function memberRemoveDescription(member: TeamMember, allocations: AllocationMap): string {
  const count = countAllocationEntries(allocations, new Set([member.id]));
  return (
    `Removing "${member.name}" permanently deletes their ${entries(count)} and skill assignments. ` +
    'This cannot be undone.'
  );
}

/** The categories and skills page. */
export const categoriesPageTexts = {
  /** The view's level-one heading, for assistive technology. */
  heading: 'Categories',
  allocationTitle: 'Allocation Categories',
  allocationDescription:
    "The buckets capacity is planned into. Shared across all planners; the kind drives the dashboard's Effective Capacity view.",
  addCategory: 'Add Category',
  fixed: 'Name and kind are fixed',
  deleteAllocationTitle: 'Delete Allocation Category',
  deleteConfirm: 'Delete',
  skillCategoriesTitle: 'Skill Categories',
  skillCategoriesDescription:
    'Organise skills into categories like Frontend, DevOps, Infrastructure, etc.',
  noCategoriesTitle: 'No Categories',
  noCategoriesDescription: 'Create categories to organise your skills.',
  deleteSkillCategoryTitle: 'Delete Category',
  skillsTitle: 'Skills',
  addSkill: 'Add Skill',
  noSkillsTitle: 'No Skills Defined',
  noSkillsDescription: "Create skills to track your team's capabilities.",
  addFirstSkill: 'Add First Skill',
  deleteSkillTitle: 'Delete Skill',
  edit: (name: string) => `Edit ${name}`,
  delete: (name: string) => `Delete ${name}`,
} as const;

/** The member sheet. */
export const memberSheetTexts = {
  close: 'Close',
  noPeriods: 'No periods yet.',
  noSkills: 'No skills assigned — manage them in the Skills view.',
  noTimeOff: 'None recorded — add it in the Absences view.',
  loadSkillsFailed: 'Failed to load member skills:',
  noRole: 'No role set',
  placement: (team: string, department: string, fte: number) =>
    `${team} · ${department} · ${fte} FTE`,
  edit: (member: string) => `Edit ${member}`,
  allocation: 'Allocation by period',
  skills: 'Skills',
  timeOff: 'Time off',
  proficiency: (level: number, max: number) => `Proficiency ${level} of ${max}`,
  capacityNote: (capacity: number, fte: number) =>
    `Capacity ${capacity}% (${fte} FTE) — bars are relative to it.`,
} as const;

/** The skills matrix. */
export const skillsMatrixTexts = {
  noSkillsTitle: 'No Skills Defined',
  noSkillsDescription:
    'Set up skills and categories first, then come back to assign proficiencies.',
  goToCategories: 'Go to Categories & Skills',
  noMembersTitle: 'No Team Members',
  noMembersDescription: 'Add team members on the Teams page to start tracking skills.',
  title: 'Skills Matrix',
  drawingNoun: 'members',
  manage: 'Manage Categories & Skills',
  slider: (skill: string, member: string) => `${skill} proficiency of ${member}`,
} as const;

export function allocationCategoryDeleteDescription(name: string, count: number): string {
  return (
    `Deleting "${name}" permanently removes ${plural(count, 'allocation entry', 'allocation entries')} ` +
    'across ALL planners and periods. This cannot be undone.'
  );
}

export function skillCategoryDeleteDescription(name: string): string {
  return `Are you sure you want to delete "${name}"? Skills in this category will move to General.`;
}

export function skillDeleteDescription(name: string): string {
  return `Are you sure you want to delete "${name}"? This will remove it from all team members.`;
}

/** The proficiency levels of a member's skill; "None" for no assignment. */
export const proficiencyTexts = {
  levels: {
    1: 'Beginner',
    2: 'Basic',
    3: 'Intermediate',
    4: 'Advanced',
    5: 'Expert',
  },
  none: 'None',
} as const;

/** The kinds of allocation categories: how each is labelled and what it means. */
export const categoryKindTexts = {
  delivery: { label: 'Delivery', hint: 'Real output — counts toward delivery capacity' },
  overhead: { label: 'Overhead', hint: 'Necessary non-delivery work (meetings, BAU)' },
  absence: { label: 'Absence', hint: 'Removes capacity entirely (leave)' },
  hint: (hint: string) => `${hint} — drives the Effective Capacity view on the dashboard.`,
  fixedNote: (name: string) =>
    `"${name}" is wired into the app — absences fill Leave and project splits live under ` +
    'Project Work — so its name and kind are fixed. The colour is yours.',
} as const;

/** The team store's failure titles (departments, teams, members). */
export const teamStoreTexts = {
  loadFailed: 'Failed to load teams',
  createDepartmentFailed: 'Failed to create department',
  renameDepartmentFailed: 'Failed to rename department',
  deleteDepartmentFailed: 'Failed to delete department',
  createTeamFailed: 'Failed to create team',
  updateTeamFailed: 'Failed to update team',
  deleteTeamFailed: 'Failed to delete team',
  addMemberFailed: 'Failed to add member',
  updateMemberFailed: 'Failed to update member',
  removeMemberFailed: 'Failed to remove member',
  reorderFailed: 'Failed to reorder members',
  autoFillFailed: 'Failed to change auto-fill',
} as const;

/** The skill store's toasts and failure titles (skills, skill categories). */
export const skillStoreTexts = {
  /** The refusal of a name in use, in the words of the allocation categories' own. */
  nameTaken: (kind: 'skill' | 'skill category', name: string) =>
    `A ${kind} named "${name}" already exists`,
  nameTakenWhy: 'Names must differ by more than letter case.',
  loadFailed: 'Failed to load skills',
  createSkillFailed: 'Failed to create skill',
  updateSkillFailed: 'Failed to update skill',
  deleteSkillFailed: 'Failed to delete skill',
  createCategoryFailed: 'Failed to create skill category',
  renameCategoryFailed: 'Failed to rename skill category',
  deleteCategoryFailed: 'Failed to delete skill category',
} as const;

// What a screen reader hears while members of a team are put in order by dragging: the members
// by name, not the drag library's "Draggable item 12 … droppable area 14".
interface Named {
  id: number;
  name: string;
}

export const memberDragInstructions: ScreenReaderInstructions = {
  draggable:
    'To pick up a member, press Space or Enter. While dragging, use the arrow keys to move the member. Press Space or Enter again to drop the member in its new place, or press Escape to cancel.',
};

/** The announcements for the members of one team. */
export function memberDragAnnouncements(members: readonly Named[]): Announcements {
  const nameOf = (id: number | string) =>
    members.find((member) => member.id === Number(id))?.name ?? 'The member';
  const place = (id: number | string) => {
    const index = members.findIndex((member) => member.id === Number(id));
    return `position ${index + 1} of ${members.length}`;
  };
  // Over its own place at the start of a drag says nothing; coming back to it does.
  let moved = false;
  return {
    onDragStart: ({ active }) => {
      moved = false;
      return `Picked up ${nameOf(active.id)}, at ${place(active.id)}.`;
    },
    onDragOver: ({ active, over }) => {
      if (over?.id === active.id && !moved) return undefined;
      moved = true;
      if (!over) return `${nameOf(active.id)} is no longer over a member.`;
      if (over.id === active.id) return `${nameOf(active.id)} is back at ${place(over.id)}.`;
      return `${nameOf(active.id)} was moved to ${place(over.id)}, over ${nameOf(over.id)}.`;
    },
    onDragEnd: ({ active, over }) =>
      over
        ? `${nameOf(active.id)} was dropped at ${place(over.id)}.`
        : `${nameOf(active.id)} was dropped in its place.`,
    onDragCancel: ({ active }) =>
      `Moving was cancelled. ${nameOf(active.id)} was dropped in its place.`,
  };
}
