import { useEffect, useMemo, useState } from 'react';
import { FolderKanban, Info, Plus } from 'lucide-react';
import { useAllocationStore } from '../data/allocationStore';
import { usePlannerStore } from '../data/plannerStore';
import { useProjectStore } from '../data/projectStore';
import { useTeamStore } from '../data/teamStore';
import type { Project } from '../model/types';
import { membersInRowOrder } from '../rules/memberOrder';
import { formatOneDecimal, projectFteInPeriod } from '../rules/capacity';
import { currentPeriod } from '../rules/periods';
import {
  Button,
  ConfirmDialog,
  EmptyState,
  IconButton,
  mergeClassNames,
  DeleteIcon,
  EditIcon,
} from '../ui';
import { ProjectDialog } from './ProjectDialog';
import { belowTarget, countProjectAllocationEntries, projectDateRange } from './projectsPageModel';
import { projectDeleteDescription, projectsPageTexts as texts } from '../texts/projects';

/** The active planner's projects with their FTE in the current period against their targets. */
export function ProjectsPage() {
  const plannerId = usePlannerStore((s) => s.activePlannerId);
  const departments = useTeamStore((s) => s.departments);
  const periods = useAllocationStore((s) => s.periods);
  const projects = useProjectStore((s) => s.projects);
  const projectAllocations = useProjectStore((s) => s.projectAllocations);

  const [dialogOpen, setDialogOpen] = useState(false);
  const [editing, setEditing] = useState<Project | null>(null);
  const [toDelete, setToDelete] = useState<Project | null>(null);

  useEffect(() => {
    if (plannerId !== null) void useProjectStore.getState().load(plannerId);
  }, [plannerId]);

  const members = useMemo(() => membersInRowOrder(departments), [departments]);
  const period = currentPeriod(periods);

  const openNew = () => {
    setEditing(null);
    setDialogOpen(true);
  };
  const openEdit = (project: Project) => {
    setEditing(project);
    setDialogOpen(true);
  };

  const store = useProjectStore.getState;
  // Store actions report their own failures; nothing here waits for them. A
  // refused name keeps the dialog open with what was typed.
  const save = (
    name: string,
    color: string,
    targetFte: number | null,
    startDate: string | null,
    endDate: string | null,
  ) => {
    if (store().refusesProjectName(name, editing?.id)) return false;
    if (editing) void store().updateProject(editing.id, name, color, targetFte, startDate, endDate);
    else if (plannerId !== null)
      void store().createProject(plannerId, name, color, targetFte, startDate, endDate);
    return true;
  };

  return (
    <div className="space-y-6 p-6">
      <div className="flex items-center gap-4">
        <h1 className="text-2xl font-semibold">{texts.title}</h1>
        <Button size="sm" className="ml-auto" onClick={openNew}>
          <Plus aria-hidden />
          {texts.newProject}
        </Button>
      </div>
      <p className="flex items-start gap-2 text-sm text-muted-foreground">
        <Info className="mt-0.5 h-4 w-4 shrink-0" aria-hidden />
        <span>{texts.intro}</span>
      </p>

      {projects.length === 0 ? (
        <EmptyState
          icon={FolderKanban}
          headingLevel={2}
          title={texts.emptyTitle}
          description={texts.emptyDescription}
          actionLabel={texts.newProject}
          onAction={openNew}
        />
      ) : (
        <ul className="divide-y rounded-lg border" aria-label={texts.list}>
          {projects.map((project) => {
            const dates = projectDateRange(project);
            const fte = period
              ? projectFteInPeriod(project.id, period.id, members, projectAllocations)
              : 0;
            return (
              <li key={project.id} className="flex items-center gap-3 px-4 py-3">
                <span
                  className="h-3 w-3 shrink-0 rounded-full"
                  style={{ backgroundColor: project.color }}
                  aria-hidden
                />
                <div className="min-w-0 flex-1">
                  <div className="truncate font-medium" title={project.name}>
                    {project.name}
                  </div>
                  {dates !== null && <div className="text-xs text-muted-foreground">{dates}</div>}
                </div>
                {period && (
                  <div className="shrink-0 text-right text-sm">
                    <div>
                      <span
                        className={mergeClassNames(
                          'font-medium',
                          belowTarget(fte, project.target_fte) &&
                            'text-amber-700 dark:text-amber-400',
                        )}
                      >
                        {texts.fte(formatOneDecimal(fte))}
                      </span>
                      {project.target_fte !== null && (
                        <span className="text-muted-foreground">
                          {' '}
                          {texts.target(formatOneDecimal(project.target_fte))}
                        </span>
                      )}
                    </div>
                    <div className="text-xs text-muted-foreground">{period.name}</div>
                  </div>
                )}
                <div className="flex shrink-0 gap-0.5">
                  <IconButton
                    icon={EditIcon}
                    label={texts.edit(project.name)}
                    onClick={() => openEdit(project)}
                    className="h-8 w-8"
                  />
                  <IconButton
                    icon={DeleteIcon}
                    label={texts.delete(project.name)}
                    onClick={() => setToDelete(project)}
                    tone="quiet-destructive"
                    className="h-8 w-8"
                  />
                </div>
              </li>
            );
          })}
        </ul>
      )}

      <ProjectDialog
        open={dialogOpen}
        onOpenChange={setDialogOpen}
        project={editing}
        onSave={save}
      />
      <ConfirmDialog
        open={toDelete !== null}
        onOpenChange={(open) => !open && setToDelete(null)}
        title={texts.deleteTitle}
        description={
          toDelete
            ? projectDeleteDescription(
                toDelete.name,
                countProjectAllocationEntries(projectAllocations, toDelete.id),
              )
            : ''
        }
        confirmLabel={texts.deleteConfirm}
        variant="destructive"
        onConfirm={() => {
          const project = toDelete;
          if (project) void store().deleteProject(project.id);
        }}
      />
    </div>
  );
}
