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
import { fileMenuTexts as texts } from '../texts/files';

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
              {exporting ? texts.exporting : texts.export}
            </Button>
          </DropdownMenuTrigger>
          <DropdownMenuContent align="start">
            <DropdownMenuItem
              onSelect={() =>
                runExport(() => exportPlannerFileAction(activePlannerId, plannerName))
              }
            >
              <FileJson aria-hidden />
              {texts.plannerFile}
            </DropdownMenuItem>
            <DropdownMenuItem onSelect={() => runExport(() => sharePlanAction(plannerName))}>
              <FileCode aria-hidden />
              {texts.sharePlan}
            </DropdownMenuItem>
          </DropdownMenuContent>
        </DropdownMenu>
      )}
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <Button variant="outline" size="sm" disabled={importing}>
            <Upload aria-hidden />
            {importing ? texts.importing : texts.import}
          </Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="start">
          <DropdownMenuItem onSelect={() => runImport(importPlannerFileAction)}>
            <FileJson aria-hidden />
            {texts.plannerFile}
          </DropdownMenuItem>
          <DropdownMenuItem
            disabled={activePlannerId === null}
            onSelect={() => setRosterOpen(true)}
          >
            <FileSpreadsheet aria-hidden />
            {texts.rosterFromCsv}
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
