export { PlannerGrid } from './PlannerGrid';
export { GridStore, useGridStore } from './gridStore';
export { showBulkUndoToast } from './bulkUndoToast';
