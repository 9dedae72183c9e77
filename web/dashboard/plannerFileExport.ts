// The ".brvx" button's export of the active planner as a planner file. The
// planner-file module is not part of the page yet; until it is, the button
// reports that the export is unavailable instead of pretending to succeed.

/** Resolves true when the file was written, false when the user cancelled the save panel. */
export function exportPlannerToFile(_plannerId: number, _plannerName: string): Promise<boolean> {
  return Promise.reject(new Error('Planner file export is not available in this build'));
}
