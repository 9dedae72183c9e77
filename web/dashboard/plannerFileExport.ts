// The ".brvx" button's export of the active planner as a planner file.
export { exportPlannerToFile } from '../files/plannerExport';
