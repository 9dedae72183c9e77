import { useState } from 'react';
import { Repeat, TriangleAlert } from 'lucide-react';
import type { Planner, ViewType } from '../model/types';
import {
  DEFAULT_SPRINT_LENGTH_DAYS,
  todayText,
  tryParseDay,
  viewTypeLabels,
} from '../rules/periods';
import { Button, Checkbox, DialogForm, Field, FormDialog, Input, Label, OptionSelect } from '../ui';
import { plannerDialogTexts as texts } from '../texts/shell';

export interface PlannerDialogValues {
  name: string;
  viewType: ViewType;
  sprintLengthDays: number;
  startDate: string;
  /** The periods are to be replaced (view type, start date or sprint length changed). */
  regenerate: boolean;
  autoFill: boolean;
}

export interface PlannerDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The planner being edited; none for a new planner. */
  planner: Planner | null;
  /** Resolves true once stored; false (the failure reported) keeps the dialog open. */
  onSave: (values: PlannerDialogValues) => Promise<boolean>;
  onDelete: (plannerId: number) => void;
}

export const MIN_SPRINT_LENGTH_DAYS = 1;
export const MAX_SPRINT_LENGTH_DAYS = 30;

export function validSprintLength(days: number): boolean {
  return Number.isInteger(days) && days >= MIN_SPRINT_LENGTH_DAYS && days <= MAX_SPRINT_LENGTH_DAYS;
}

/** What is wrong with the sprint length field's text, or null when it is a length a planner can take. */
export function sprintLengthProblem(text: string): string | null {
  if (text.trim() !== '' && validSprintLength(Number(text))) return null;
  return texts.sprintLengthProblem(MIN_SPRINT_LENGTH_DAYS, MAX_SPRINT_LENGTH_DAYS);
}

/** Whether saving these settings replaces the planner's periods. */
export function needsRegeneration(
  planner: Planner,
  viewType: ViewType,
  startDate: string,
  sprintLengthDays: number,
): boolean {
  return (
    viewType !== planner.view_type ||
    startDate !== planner.start_date ||
    (viewType === 'sprint' && sprintLengthDays !== planner.sprint_length_days)
  );
}

const viewTypes = Object.keys(viewTypeLabels) as ViewType[];

function isViewType(value: string): value is ViewType {
  return (viewTypes as string[]).includes(value);
}

export function PlannerDialog({
  open,
  onOpenChange,
  planner,
  onSave,
  onDelete,
}: PlannerDialogProps) {
  return (
    <FormDialog open={open} onOpenChange={onOpenChange}>
      <PlannerForm
        key={planner?.id ?? 'new'}
        planner={planner}
        onSave={onSave}
        onDelete={(id) => {
          onDelete(id);
          onOpenChange(false);
        }}
      />
    </FormDialog>
  );
}

function PlannerForm({
  planner,
  onSave,
  onDelete,
}: Pick<PlannerDialogProps, 'planner' | 'onSave' | 'onDelete'>) {
  const [name, setName] = useState(planner?.name ?? '');
  const [viewType, setViewType] = useState<ViewType>(planner?.view_type ?? 'sprint');
  const [sprintLength, setSprintLength] = useState(
    String(planner?.sprint_length_days ?? DEFAULT_SPRINT_LENGTH_DAYS),
  );
  const [startDate, setStartDate] = useState(planner?.start_date ?? todayText());
  const [autoFill, setAutoFill] = useState(planner ? planner.auto_fill_default === 1 : true);
  const [askingDelete, setAskingDelete] = useState(false);

  const trimmed = name.trim();
  const sprintLengthDays = Number(sprintLength);
  const sprintLengthError = sprintLengthProblem(sprintLength);
  // A weekly or monthly planner keeps its stored sprint length, whatever the hidden field holds.
  const effectiveLength =
    viewType === 'sprint'
      ? sprintLengthDays
      : (planner?.sprint_length_days ?? DEFAULT_SPRINT_LENGTH_DAYS);
  const regenerate =
    planner !== null && needsRegeneration(planner, viewType, startDate, effectiveLength);
  const canSave =
    trimmed !== '' &&
    tryParseDay(startDate) !== undefined &&
    (viewType !== 'sprint' || sprintLengthError === null);

  const save = () =>
    onSave({
      name: trimmed,
      viewType,
      sprintLengthDays: effectiveLength,
      startDate,
      regenerate,
      autoFill,
    });

  return (
    <DialogForm
      title={planner ? texts.editTitle : texts.newTitle}
      description={planner ? texts.editDescription : texts.newDescription}
      confirmLabel={planner ? texts.save : texts.create}
      canConfirm={canSave}
      onConfirm={save}
      footerStart={
        planner ? (
          <DeleteControl
            asking={askingDelete}
            onAsk={setAskingDelete}
            onDelete={() => onDelete(planner.id)}
          />
        ) : undefined
      }
    >
      <Field label={texts.name} htmlFor="planner-name">
        <Input
          id="planner-name"
          value={name}
          placeholder={texts.namePlaceholder}
          onChange={(event) => setName(event.target.value)}
        />
      </Field>
      <Field label={texts.viewType} htmlFor="planner-view-type">
        <OptionSelect
          id="planner-view-type"
          value={viewType}
          onValueChange={(value) => isViewType(value) && setViewType(value)}
          options={viewTypes.map((type) => ({ value: type, label: viewTypeLabels[type] }))}
        />
      </Field>
      {viewType === 'sprint' && (
        <Field label={texts.sprintLength} htmlFor="planner-sprint-length">
          <Input
            id="planner-sprint-length"
            type="number"
            min={MIN_SPRINT_LENGTH_DAYS}
            max={MAX_SPRINT_LENGTH_DAYS}
            step={1}
            value={sprintLength}
            aria-invalid={sprintLengthError !== null}
            aria-describedby={sprintLengthError ? 'planner-sprint-length-error' : undefined}
            onChange={(event) => setSprintLength(event.target.value)}
          />
          {sprintLengthError && (
            <p id="planner-sprint-length-error" className="text-xs text-destructive">
              {sprintLengthError}
            </p>
          )}
        </Field>
      )}
      <Field label={texts.startDate} htmlFor="planner-start-date">
        <Input
          id="planner-start-date"
          type="date"
          value={startDate}
          aria-invalid={tryParseDay(startDate) === undefined}
          onChange={(event) => setStartDate(event.target.value)}
        />
      </Field>
      <div className="flex gap-3 rounded-md border p-3">
        <Repeat className="mt-0.5 h-4 w-4 shrink-0 text-muted-foreground" aria-hidden />
        <div className="grid gap-1.5">
          <div className="flex items-center gap-2">
            <Checkbox
              id="planner-auto-fill"
              checked={autoFill}
              onCheckedChange={(checked) => setAutoFill(checked === true)}
            />
            <Label htmlFor="planner-auto-fill">{texts.autoFill}</Label>
          </div>
          <p className="text-xs text-muted-foreground">{texts.autoFillHint}</p>
        </div>
      </div>
      {regenerate && (
        <div
          role="status"
          className="flex gap-3 rounded-md border border-amber-300 bg-amber-50 p-3 text-amber-900 dark:border-amber-800 dark:bg-amber-950 dark:text-amber-200"
        >
          <TriangleAlert className="mt-0.5 h-4 w-4 shrink-0" aria-hidden />
          <div className="grid gap-1 text-sm">
            <p className="font-medium">{texts.regenerateTitle}</p>
            <p className="text-xs">{texts.regenerateWarning}</p>
          </div>
        </div>
      )}
    </DialogForm>
  );
}

/** "Delete Planner", and in its place the question once it is asked. */
function DeleteControl({
  asking,
  onAsk,
  onDelete,
}: {
  asking: boolean;
  onAsk: (asking: boolean) => void;
  onDelete: () => void;
}) {
  return (
    <div className="flex items-center gap-2">
      {asking ? (
        <>
          <span className="text-sm text-destructive">{texts.confirmDelete}</span>
          <Button variant="destructive" size="sm" onClick={onDelete}>
            {texts.yesDelete}
          </Button>
          <Button variant="outline" size="sm" onClick={() => onAsk(false)}>
            {texts.no}
          </Button>
        </>
      ) : (
        <Button
          variant="ghost"
          size="sm"
          className="text-destructive hover:text-destructive"
          onClick={() => onAsk(true)}
        >
          {texts.delete}
        </Button>
      )}
    </div>
  );
}
