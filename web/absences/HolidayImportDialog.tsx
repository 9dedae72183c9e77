import { useId, useMemo, useState } from 'react';
import type { HolidayEntry } from '../data/types';
import {
  Dialog,
  DialogActions,
  DialogContent,
  DialogDescription,
  DialogHeader,
  DialogTitle,
  Field,
  ScrollArea,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
} from '../ui';
import { formatHolidayPreviewDate, importButtonLabel, importYears } from './absenceTexts';
import { holidayRegions, holidaysFor } from './holidayCalendars';

export interface HolidayImportDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  onImport: (holidays: HolidayEntry[]) => void;
}

/**
 * Previews one built-in calendar for one year and hands the list on. The
 * choice lives here, so it survives closing while the dialog stays mounted.
 */
export function HolidayImportDialog({ open, onOpenChange, onImport }: HolidayImportDialogProps) {
  const id = useId();
  const [years] = useState(() => importYears());
  const [region, setRegion] = useState<string>(holidayRegions[0].id);
  const [year, setYear] = useState(years[1]);
  const preview = useMemo(() => holidaysFor(region, year), [region, year]);

  const add = () => {
    if (preview.length === 0) return;
    onImport(preview);
    onOpenChange(false);
  };

  return (
    <Dialog open={open} onOpenChange={onOpenChange}>
      <DialogContent className="max-w-md">
        <DialogHeader>
          <DialogTitle>Import Public Holidays</DialogTitle>
          <DialogDescription>
            Dates are computed from each country&apos;s standard rules. Regional variations (e.g.
            Scotland, US state holidays) are not included — verify against official sources.
          </DialogDescription>
        </DialogHeader>
        <div className="flex gap-3">
          <Field label="Country" htmlFor={`${id}-country`} className="min-w-0 flex-1">
            <Select value={region} onValueChange={setRegion}>
              <SelectTrigger id={`${id}-country`}>
                <SelectValue />
              </SelectTrigger>
              <SelectContent>
                {holidayRegions.map((r) => (
                  <SelectItem key={r.id} value={r.id}>
                    {r.label}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </Field>
          <Field label="Year" htmlFor={`${id}-year`} className="w-[110px] shrink-0">
            <Select value={String(year)} onValueChange={(value) => setYear(Number(value))}>
              <SelectTrigger id={`${id}-year`}>
                <SelectValue />
              </SelectTrigger>
              <SelectContent>
                {years.map((y) => (
                  <SelectItem key={y} value={String(y)}>
                    {y}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </Field>
        </div>
        <ScrollArea className="h-56 rounded-md border">
          <ul aria-label="Holidays to add" className="divide-y text-sm">
            {preview.map((holiday, index) => (
              <li key={`${holiday.date}-${index}`} className="flex gap-3 px-3 py-2">
                <span className="w-32 shrink-0 whitespace-nowrap text-muted-foreground">
                  {formatHolidayPreviewDate(holiday.date)}
                </span>
                <span className="min-w-0 truncate">{holiday.name}</span>
              </li>
            ))}
          </ul>
        </ScrollArea>
        <DialogActions
          confirmLabel={importButtonLabel(preview.length)}
          disabled={preview.length === 0}
          onCancel={() => onOpenChange(false)}
          onConfirm={add}
        />
      </DialogContent>
    </Dialog>
  );
}
