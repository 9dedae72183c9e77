// Brings members into the active planner from a CSV roster: pick a file, check
// the guessed column mapping, preview, import.
import { FileSpreadsheet } from 'lucide-react';
import { useId, useMemo, useState } from 'react';
import { errorToast, reportError } from '../data/errors';
import { useTeamStore } from '../data/teamStore';
import {
  Button,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  Label,
  OptionSelect,
} from '../ui';
import { toast } from 'sonner';
import {
  emptyColumnMap,
  guessRosterColumns,
  parseCsv,
  rosterFields,
  rosterFileProblem,
  rosterMappingProblem,
  validateRosterRows,
  type RosterColumnMap,
  type RosterField,
} from '../data/rosterCsv';
import { importRosterRows } from '../data/rosterImport';
import {
  columnLabel,
  dataRowCount,
  rosterDialogTexts as texts,
  rosterImportButtonLabel,
  rosterImportToast,
  skippedRowsLine,
} from '../texts/files';
import { chooseFileToOpen, readUserTextFile } from '../data/textFile';

/** The largest roster read, in characters. */
export const MAX_ROSTER_CHARS = 8 * 1024 * 1024;

const csvFilter = { name: 'CSV', extensions: ['csv'] };
const NOT_MAPPED = 'none';
const PREVIEW_ROWS = 5;

export interface ImportRosterDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  plannerId: number;
}

export function ImportRosterDialog({ open, onOpenChange, plannerId }: ImportRosterDialogProps) {
  const id = useId();
  const [header, setHeader] = useState<string[]>([]);
  const [rows, setRows] = useState<string[][]>([]);
  const [columns, setColumns] = useState<RosterColumnMap>(emptyColumnMap);
  const [fileName, setFileName] = useState('');
  const [busy, setBusy] = useState(false);

  const loaded = header.length > 0;
  const validation = useMemo(
    () => (loaded ? validateRosterRows(rows, columns) : null),
    [loaded, rows, columns],
  );
  const canImport =
    !busy &&
    validation !== null &&
    validation.valid.length > 0 &&
    columns.name !== null &&
    columns.team !== null;

  const clear = () => {
    setHeader([]);
    setRows([]);
    setFileName('');
  };
  const close = (next: boolean) => {
    if (!next) clear();
    onOpenChange(next);
  };

  const chooseFile = async () => {
    try {
      const path = await chooseFileToOpen(csvFilter);
      if (!path) return;
      const text = await readUserTextFile(path, MAX_ROSTER_CHARS);
      const parsed = parseCsv(text);
      const problem = rosterFileProblem(text, parsed);
      if (problem) {
        errorToast(texts.unreadable, { description: problem });
        return;
      }
      if (parsed.length < 2) {
        errorToast(texts.tooShort);
        return;
      }
      setHeader(parsed[0]);
      setRows(parsed.slice(1));
      setColumns(guessRosterColumns(parsed[0]));
      setFileName(path.slice(path.lastIndexOf('/') + 1));
    } catch (error) {
      reportError(texts.unreadable, error);
    }
  };

  const runImport = async () => {
    if (!canImport || validation === null) return;
    setBusy(true);
    try {
      const teams = useTeamStore.getState();
      const counts = await importRosterRows(plannerId, validation.valid, teams.departments);
      await useTeamStore.getState().loadDepartments(plannerId);
      const { title, description } = rosterImportToast(counts, validation.skipped.length);
      toast.success(title, description ? { description } : undefined);
      close(false);
    } catch (error) {
      reportError(texts.importFailed, error);
    } finally {
      setBusy(false);
    }
  };

  const mapField = (field: RosterField, value: string) =>
    setColumns((map) => ({ ...map, [field]: value === NOT_MAPPED ? null : Number(value) }));
  const columnOptions = [
    { value: NOT_MAPPED, label: texts.notMapped },
    ...header.map((text, index) => ({ value: String(index), label: columnLabel(text, index) })),
  ];

  const mappingProblem = loaded ? rosterMappingProblem(columns) : null;
  const preview = validation?.valid.slice(0, PREVIEW_ROWS) ?? [];
  const remaining = (validation?.valid.length ?? 0) - preview.length;

  return (
    <Dialog open={open} onOpenChange={close}>
      <DialogContent className="max-w-2xl">
        <DialogHeader>
          <DialogTitle>{texts.title}</DialogTitle>
          <DialogDescription>{texts.description}</DialogDescription>
        </DialogHeader>
        {!loaded ? (
          <div className="flex flex-col items-center gap-3 py-6 text-center">
            <Button variant="outline" onClick={() => void chooseFile()}>
              <FileSpreadsheet aria-hidden />
              {texts.chooseFile}
            </Button>
            <p className="max-w-md text-xs text-muted-foreground">{texts.expectedColumns}</p>
          </div>
        ) : (
          <div className="grid min-w-0 gap-4">
            <p className="text-sm">
              <strong>{fileName}</strong> — {dataRowCount(rows.length)}
            </p>
            <div className="grid grid-cols-2 gap-3 sm:grid-cols-3">
              {rosterFields.map((field) => (
                <div key={field.key} className="grid min-w-0 gap-1.5">
                  <Label htmlFor={`${id}-${field.key}`}>
                    {field.label}
                    {field.required && <span className="text-destructive"> *</span>}
                  </Label>
                  <OptionSelect
                    id={`${id}-${field.key}`}
                    aria-label={field.label}
                    value={columns[field.key] === null ? NOT_MAPPED : String(columns[field.key])}
                    onValueChange={(value) => mapField(field.key, value)}
                    options={columnOptions}
                  />
                </div>
              ))}
            </div>
            <div className="overflow-x-auto rounded-md border">
              <table className="w-full text-sm" aria-label={texts.preview}>
                <thead className="bg-muted/50 text-left text-xs text-muted-foreground">
                  <tr>
                    <th className="px-3 py-2 font-medium">{texts.name}</th>
                    <th className="px-3 py-2 font-medium">{texts.team}</th>
                    <th className="px-3 py-2 font-medium">{texts.department}</th>
                    <th className="px-3 py-2 font-medium">{texts.fte}</th>
                  </tr>
                </thead>
                <tbody className="divide-y">
                  {preview.map((row, index) => (
                    <tr key={index}>
                      <td className="max-w-48 truncate px-3 py-1.5">{row.name}</td>
                      <td className="max-w-40 truncate px-3 py-1.5">{row.team}</td>
                      <td className="max-w-40 truncate px-3 py-1.5">{row.department}</td>
                      <td className="px-3 py-1.5 tabular-nums">{row.fte}</td>
                    </tr>
                  ))}
                </tbody>
              </table>
              {remaining > 0 && (
                <p className="border-t px-3 py-1.5 text-xs text-muted-foreground">
                  {texts.more(remaining)}
                </p>
              )}
            </div>
            {mappingProblem ? (
              // Every row would be skipped for the same reason: say it once, about the file.
              <p role="status" className="text-sm text-destructive">
                {mappingProblem}
              </p>
            ) : (
              validation &&
              validation.skipped.length > 0 && (
                <p className="text-sm text-amber-700 dark:text-amber-500">
                  {skippedRowsLine(validation.skipped)}
                </p>
              )
            )}
          </div>
        )}
        <DialogFooter>
          <Button variant="outline" onClick={() => close(false)}>
            {texts.cancel}
          </Button>
          {loaded && (
            <Button disabled={!canImport} onClick={() => void runImport()}>
              {rosterImportButtonLabel(validation?.valid.length ?? 0, busy)}
            </Button>
          )}
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
