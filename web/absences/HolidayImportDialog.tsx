import { useId, useMemo, useState } from 'react';
import type { HolidayEntry } from '../model/types';
import { DialogForm, Field, FormDialog, OptionSelect, ScrollArea } from '../ui';
import { importYears } from './absencesPageModel';
import { holidayRegions, holidaysFor } from './holidayCalendars';
import {
  formatHolidayPreviewDate,
  holidayImportDialogTexts as texts,
  importButtonLabel,
} from '../texts/absences';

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
    if (preview.length === 0) return false;
    onImport(preview);
  };

  return (
    <FormDialog open={open} onOpenChange={onOpenChange} className="max-w-md">
      <DialogForm
        title={texts.title}
        description={texts.description}
        confirmLabel={importButtonLabel(preview.length)}
        canConfirm={preview.length > 0}
        onConfirm={add}
      >
        <div className="flex gap-3">
          <Field label={texts.country} htmlFor={`${id}-country`} className="min-w-0 flex-1">
            <OptionSelect
              id={`${id}-country`}
              value={region}
              onValueChange={setRegion}
              options={holidayRegions.map((r) => ({ value: r.id, label: r.label }))}
            />
          </Field>
          <Field label={texts.year} htmlFor={`${id}-year`} className="w-[110px] shrink-0">
            <OptionSelect
              id={`${id}-year`}
              value={String(year)}
              onValueChange={(value) => setYear(Number(value))}
              options={years.map((y) => ({ value: String(y), label: y }))}
            />
          </Field>
        </div>
        <ScrollArea className="h-56 rounded-md border" keyboardLabel={texts.previewArea}>
          <ul aria-label={texts.preview} className="divide-y text-sm">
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
      </DialogForm>
    </FormDialog>
  );
}
