// The portable planner file (".brvx"): one planner with everything under it,
// its entities referring to one another by name so that it can be imported
// into any database as a new planner. Its shape and types are in
// plannerFileSchema.ts.

export const PLANNER_FILE_FORMAT = 'brenvale';
export const PLANNER_FILE_VERSION = 1;

/** The file filter of the planner file's open and save panels. */
export const plannerFileFilter = { name: 'Brenvale', extensions: ['brvx'] };

// References are the names as they stand, without escaping.
export const departmentRef = (department: string) => `dept:${department}`;
export const teamRef = (department: string, team: string) => `team:${department}/${team}`;
export const memberRef = (department: string, team: string, member: string) =>
  `member:${department}/${team}/${member}`;
export const skillRef = (skill: string) => `skill:${skill}`;
export const periodRef = (period: string) => `period:${period}`;
export const categoryRef = (category: string) => `cat:${category}`;
export const projectRef = (project: string) => `project:${project}`;
