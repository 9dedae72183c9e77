export { PlannerGrid } from './PlannerGrid';
export { useGridStore } from './gridStore';
export { showBulkUndoToast } from './bulkUndoToast';
export { returnFocusFromToast } from './cellFocus';
