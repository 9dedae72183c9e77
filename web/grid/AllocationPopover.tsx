import {
  memo,
  useCallback,
  useEffect,
  useId,
  useMemo,
  useRef,
  useState,
  type RefObject,
} from 'react';
import { ChevronsRight, Columns2 } from 'lucide-react';
import {
  Button,
  Label,
  Popover,
  PopoverAnchor,
  PopoverContent,
  Textarea,
  mergeClassNames,
} from '../ui';
import { useAllocationStore } from '../data/allocationStore';
import { projectAllocationKey } from '../model/keys';
import type { AllocationCategory } from '../model/types';
import { useProjectStore } from '../data/projectStore';
import { memberCapacityPercent } from '../rules/capacity';
import { fillAllPeriods, fillRight } from './cellActions';
import { useCellView } from './cellValues';
import { formatPercent } from '../rules/percent';
import { CategoryPercentInput, PercentRow } from './percentInputs';
import { allocationPopoverTexts as texts } from '../texts/grid';

export interface AllocationPopoverProps {
  anchor: RefObject<HTMLButtonElement | null>;
  memberId: number;
  periodId: number;
  fte: number;
  onClose: () => void;
}

/**
 * The allocation popover of one cell, open while it is drawn. A keystroke
 * changes the cell's values; only what shows them draws again, not the
 * popover around them.
 */
export const AllocationPopover = memo(function AllocationPopover({
  anchor,
  memberId,
  periodId,
  fte,
  onClose,
}: AllocationPopoverProps) {
  return (
    <Popover open onOpenChange={(open) => !open && onClose()}>
      <PopoverAnchor virtualRef={anchor} />
      {/* Beside the cell, where it can move up or down to fit the window: below or above a
          cell it would be cut at the window's edge. Taller than the window, it scrolls. */}
      <PopoverContent
        side="right"
        align="start"
        collisionPadding={8}
        className="max-h-[var(--radix-popover-content-available-height)] w-80 space-y-3 overflow-y-auto"
        aria-label={texts.title}
        onInteractOutside={(event) => {
          // A click on the cell itself toggles the popover: leave that to the cell.
          const target = event.target;
          if (target instanceof Node && anchor.current?.contains(target)) event.preventDefault();
        }}
      >
        <AllocationFields memberId={memberId} periodId={periodId} fte={fte} onClose={onClose} />
      </PopoverContent>
    </Popover>
  );
});

type AllocationFieldsProps = Omit<AllocationPopoverProps, 'anchor'>;

const AllocationFields = memo(function AllocationFields({
  memberId,
  periodId,
  fte,
  onClose,
}: AllocationFieldsProps) {
  const categories = useAllocationStore((s) => s.categories);
  const { values, total, note } = useCellView(memberId, periodId);
  const capacity = memberCapacityPercent(fte);
  // One callback per category for as long as the categories stay, so a keystroke redraws its own field only.
  const changes = useMemo(
    () =>
      categories.map(
        (category) => (value: number) =>
          void useAllocationStore.getState().setAllocation(memberId, periodId, category.id, value),
      ),
    [categories, memberId, periodId],
  );
  const saveNote = useCallback(
    (text: string) => useAllocationStore.getState().setCellNote(memberId, periodId, text),
    [memberId, periodId],
  );

  return (
    <>
      <h2 className="text-sm font-semibold leading-none">{texts.title}</h2>
      <div className="space-y-1.5">
        {categories.map((category, i) => (
          <CategoryPercentInput
            key={category.id}
            category={category}
            value={values[i] ?? 0}
            onChange={changes[i]}
          />
        ))}
      </div>
      <ProjectSplitSection
        memberId={memberId}
        periodId={periodId}
        projectWork={projectWorkOf(categories, values)}
      />
      <CellNoteEditor note={note} onSave={saveNote} />
      <div className="flex items-baseline justify-between border-t pt-2 text-sm">
        <span className="font-medium">{texts.total}</span>
        <span>
          <span
            className={mergeClassNames(
              'font-semibold',
              total > capacity && 'text-red-700 dark:text-red-400',
            )}
          >
            {formatPercent(total)}%
          </span>
          {capacity !== 100 && (
            <span className="text-muted-foreground">{texts.ofCapacity(capacity)}</span>
          )}
        </span>
      </div>
      {total > 0 && <ApplyButtons memberId={memberId} periodId={periodId} onClose={onClose} />}
    </>
  );
});

interface ApplyButtonsProps {
  memberId: number;
  periodId: number;
  onClose: () => void;
}

/** "Apply to remaining periods" and "Apply to all periods", while the planner has more than one period. */
const ApplyButtons = memo(function ApplyButtons({
  memberId,
  periodId,
  onClose,
}: ApplyButtonsProps) {
  const periods = useAllocationStore((s) => s.periods);
  if (periods.length <= 1) return null;
  const periodIds = periods.map((p) => p.id);
  const cell = { memberId, periodId };
  return (
    <div className="grid gap-2">
      <Button
        variant="outline"
        size="sm"
        className="h-8"
        onClick={() => {
          if (fillRight(cell, periodIds, 'popover')) onClose();
        }}
      >
        <ChevronsRight className="h-4 w-4" aria-hidden /> {texts.applyRemaining}
      </Button>
      <Button
        variant="outline"
        size="sm"
        className="h-8"
        onClick={() => {
          if (fillAllPeriods(cell, periodIds)) onClose();
        }}
      >
        <Columns2 className="h-4 w-4" aria-hidden /> {texts.applyAll}
      </Button>
    </div>
  );
});

const PROJECT_WORK = 'project work';

/** The cell's Project Work value among its category values (0 without that category). */
function projectWorkOf(
  categories: readonly Pick<AllocationCategory, 'name'>[],
  values: readonly number[],
): number {
  const index = categories.findIndex((c) => c.name.toLowerCase() === PROJECT_WORK);
  return index < 0 ? 0 : (values[index] ?? 0);
}

export interface ProjectSplitSectionProps {
  memberId: number;
  periodId: number;
  /** The cell's Project Work percentage. */
  projectWork: number;
}

/** The split of the cell's Project Work across the planner's projects. */
export const ProjectSplitSection = memo(function ProjectSplitSection({
  memberId,
  periodId,
  projectWork,
}: ProjectSplitSectionProps) {
  const projects = useProjectStore((s) => s.projects);
  const projectAllocations = useProjectStore((s) => s.projectAllocations);
  if (projects.length === 0) return null;
  const shares = projects.map(
    (p) => projectAllocations.get(projectAllocationKey(memberId, periodId, p.id)) ?? 0,
  );
  const assigned = shares.reduce((sum, share) => sum + share, 0);
  if (projectWork === 0 && assigned === 0) return null;
  const remainder = projectWork - assigned;

  return (
    <div className="space-y-2 border-t pt-2">
      <div className="flex items-baseline justify-between">
        <span className="text-sm font-medium">{texts.projects}</span>
        <span className="text-xs text-muted-foreground">{texts.ofProjectWork(projectWork)}</span>
      </div>
      {projects.map((project, i) => (
        <PercentRow
          key={project.id}
          color={project.color}
          name={project.name}
          title={project.name}
          value={shares[i]}
          onChange={(value) =>
            void useProjectStore
              .getState()
              .setProjectAllocation(memberId, periodId, project.id, value)
          }
        />
      ))}
      {remainder > 0 && (
        <p className="text-xs text-muted-foreground">{texts.unassigned(remainder)}</p>
      )}
      {remainder < 0 && (
        <p className="text-xs text-amber-700 dark:text-amber-400">
          {texts.projectsExceed(-remainder)}
        </p>
      )}
    </div>
  );
});

export interface CellNoteEditorProps {
  note: string;
  /** Stores the text; resolves false when that failed. */
  onSave: (text: string) => Promise<boolean>;
}

interface NoteDraft {
  text: string;
  /** The stored note. */
  note: string;
  onSave: (text: string) => Promise<boolean>;
}

function saveIfChanged({ text, note, onSave }: NoteDraft): Promise<boolean> {
  return text.trim() !== note ? onSave(text) : Promise.resolve(true);
}

/**
 * The cell's note, stored when the field is left. Closing the popover while
 * typing (Escape, a click elsewhere) removes the field without a blur, so a
 * changed text is stored then as well. A text that could not be stored stays
 * in the field, so it is not lost with the reverted note.
 */
export const CellNoteEditor = memo(function CellNoteEditor({ note, onSave }: CellNoteEditorProps) {
  const id = useId();
  const [text, setText] = useState(note);
  const [stored, setStored] = useState(note);
  if (stored !== note) {
    setStored(note);
    setText(note);
  }
  const latest = useRef<NoteDraft>({ text, note, onSave });
  const mounted = useRef(false);
  useEffect(() => {
    latest.current = { text, note, onSave };
  });
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      void saveIfChanged(latest.current);
    };
  }, []);

  const save = async () => {
    const typed = latest.current.text;
    const saving = saveIfChanged(latest.current);
    // Saved: the unmount must not store it again before the store answers.
    latest.current.note = typed.trim();
    const ok = await saving;
    // The revert put the stored note back into the field; unless more was typed since, put the text back.
    if (!ok && mounted.current && latest.current.text === latest.current.note) {
      setText(typed);
      latest.current.text = typed;
    }
  };

  return (
    <div className="space-y-1.5">
      <Label htmlFor={id}>{texts.note}</Label>
      <Textarea
        id={id}
        rows={2}
        maxLength={500}
        className="min-h-0 resize-none"
        placeholder={texts.notePlaceholder}
        value={text}
        onChange={(event) => {
          setText(event.target.value);
          latest.current.text = event.target.value;
        }}
        onBlur={() => void save()}
      />
    </div>
  );
});
