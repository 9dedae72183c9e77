export { PlannerGrid, type PlannerGridProps } from './PlannerGrid';
export { GridStore, useGridStore } from './gridStore';
export { showBulkUndoToast } from './bulkUndoToast';
