import { useId, useState } from 'react';
import type { Project } from '../model/types';
import {
  ColorSwatches,
  defaultColor,
  DateRangeFields,
  DialogForm,
  Field,
  FormDialog,
  Input,
  Label,
} from '../ui';
import { canSaveProject, parseTargetFte } from './projectsPageModel';
import { projectDialogTexts as texts } from '../texts/projects';

export interface ProjectDialogProps {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  /** The project to edit, or null for a new one. */
  project: Project | null;
  /** False keeps the dialog open (the name was refused). */
  onSave: (
    name: string,
    color: string,
    targetFte: number | null,
    startDate: string | null,
    endDate: string | null,
  ) => boolean;
}

/** Creates or edits a project; its fields are taken afresh on every opening. */
export function ProjectDialog({ open, onOpenChange, project, onSave }: ProjectDialogProps) {
  return (
    <FormDialog open={open} onOpenChange={onOpenChange} className="max-w-md">
      <ProjectForm key={project?.id ?? 'new'} project={project} onSave={onSave} />
    </FormDialog>
  );
}

function ProjectForm({ project, onSave }: Pick<ProjectDialogProps, 'project' | 'onSave'>) {
  const id = useId();
  const [name, setName] = useState(project?.name ?? '');
  const [color, setColor] = useState(project?.color ?? defaultColor);
  const [target, setTarget] = useState(
    project?.target_fte === null || project?.target_fte === undefined
      ? ''
      : String(project.target_fte),
  );
  // A number field reports text that is no number ("1e") as an empty value.
  const [targetUnreadable, setTargetUnreadable] = useState(false);
  const [startDate, setStartDate] = useState(project?.start_date ?? '');
  const [endDate, setEndDate] = useState(project?.end_date ?? '');
  const valid = !targetUnreadable && canSaveProject({ name, target, startDate, endDate });

  const save = () => {
    const targetFte = parseTargetFte(target);
    if (!valid || targetFte === undefined) return false;
    return onSave(name.trim(), color, targetFte, startDate || null, endDate || null);
  };

  return (
    <DialogForm
      title={project ? texts.editTitle : texts.newTitle}
      description={texts.description}
      confirmLabel={project ? texts.save : texts.create}
      canConfirm={valid}
      onConfirm={save}
    >
      <Field label={texts.name} htmlFor={`${id}-name`}>
        <Input
          id={`${id}-name`}
          value={name}
          placeholder={texts.namePlaceholder}
          onChange={(e) => setName(e.target.value)}
        />
      </Field>
      <div className="grid gap-2">
        <Label asChild>
          <span>{texts.color}</span>
        </Label>
        <ColorSwatches value={color} onValueChange={setColor} />
      </div>
      <Field label={texts.target} htmlFor={`${id}-target`}>
        <Input
          id={`${id}-target`}
          type="number"
          min={0}
          step={0.1}
          className="w-32"
          value={target}
          placeholder={texts.targetPlaceholder}
          onChange={(e) => setTarget(e.target.value)}
          // Every input event, also those that leave the empty value unchanged ("e" after "").
          onInput={(e) => setTargetUnreadable(e.currentTarget.validity.badInput)}
        />
      </Field>
      <DateRangeFields
        id={id}
        startLabel={texts.start}
        endLabel={texts.end}
        start={startDate}
        end={endDate}
        onStartChange={setStartDate}
        onEndChange={setEndDate}
        startPlaceholder={texts.noStartDate}
        endPlaceholder={texts.noEndDate}
      />
    </DialogForm>
  );
}
