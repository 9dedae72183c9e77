// The views that the first screen does not show, each loaded when it is first
// opened: their code (the teams board's drag and drop, the absences, projects,
// skills, categories and dashboard pages) stays out of the start-up script.
import { lazy } from 'react';

export const TeamsBoard = lazy(() =>
  import('../organisation/TeamsBoard').then((m) => ({ default: m.TeamsBoard })),
);
export const ProjectsPage = lazy(() =>
  import('../projects/ProjectsPage').then((m) => ({ default: m.ProjectsPage })),
);
export const AbsencesPage = lazy(() =>
  import('../absences/AbsencesPage').then((m) => ({ default: m.AbsencesPage })),
);
export const SkillsMatrix = lazy(() =>
  import('../organisation/SkillsMatrix').then((m) => ({ default: m.SkillsMatrix })),
);
export const CategoriesPage = lazy(() =>
  import('../organisation/CategoriesPage').then((m) => ({ default: m.CategoriesPage })),
);
export const DashboardPage = lazy(() =>
  import('../dashboard/DashboardPage').then((m) => ({ default: m.DashboardPage })),
);
