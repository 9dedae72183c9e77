// The header's Export and Import menus and the roster import dialog they open.
// Export and share share one busy mark; the import has its own.
import { Download, FileCode, FileJson, FileSpreadsheet, Upload } from 'lucide-react';
import { useState } from 'react';
import { usePlannerStore } from '../data/plannerStore';
import {
  Button,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
} from '../ui';
import {
  exportPlannerFileAction,
  importPlannerFileAction,
  sharePlanAction,
} from '../app/fileActions';
import { ImportRosterDialog } from './ImportRosterDialog';
import { useBusyMark } from '../ui/useBusyMark';

export function HeaderFileMenus() {
  const activePlannerId = usePlannerStore((s) => s.activePlannerId);
  const activePlanner = usePlannerStore((s) => s.planners.find((p) => p.id === s.activePlannerId));
  const [exporting, runExport] = useBusyMark();
  const [importing, runImport] = useBusyMark();
  const [rosterOpen, setRosterOpen] = useState(false);
  const plannerName = activePlanner?.name ?? '';

  return (
    <>
      {activePlannerId !== null && (
        <DropdownMenu>
          <DropdownMenuTrigger asChild>
            <Button variant="outline" size="sm" disabled={exporting}>
              <Download aria-hidden />
              {exporting ? 'Exporting...' : 'Export'}
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="start">
            <DropdownMenuItem
              onSelect={() =>
                runExport(() => exportPlannerFileAction(activePlannerId, plannerName))
              }
            >
              <FileJson aria-hidden />
              Planner file (.brvx)
            </DropdownMenuItem>
            <DropdownMenuItem onSelect={() => runExport(() => sharePlanAction(plannerName))}>
              <FileCode aria-hidden />
              Share plan as HTML…
            </DropdownMenuItem>
          </DropdownMenuContent>
        </DropdownMenu>
      )}
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <Button variant="outline" size="sm" disabled={importing}>
            <Upload aria-hidden />
            {importing ? 'Importing...' : 'Import'}
          </Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="start">
          <DropdownMenuItem onSelect={() => runImport(importPlannerFileAction)}>
            <FileJson aria-hidden />
            Planner file (.brvx)
          </DropdownMenuItem>
          <DropdownMenuItem
            disabled={activePlannerId === null}
            onSelect={() => setRosterOpen(true)}
          >
            <FileSpreadsheet aria-hidden />
            Roster from CSV…
          </DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>
      {activePlannerId !== null && (
        <ImportRosterDialog
          open={rosterOpen}
          onOpenChange={setRosterOpen}
          plannerId={activePlannerId}
        />
      )}
    </>
  );
}
