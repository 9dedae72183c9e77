import {
  closestCenter,
  DndContext,
  KeyboardSensor,
  PointerSensor,
  useSensor,
  useSensors,
  type DragEndEvent,
} from '@dnd-kit/core';
import {
  SortableContext,
  sortableKeyboardCoordinates,
  verticalListSortingStrategy,
} from '@dnd-kit/sortable';
import { memo, useMemo } from 'react';
import { Plus, Users } from 'lucide-react';
import { useTeamStore } from '../data/teamStore';
import type { Department, Team } from '../model/types';
import { useUiStore } from '../app/uiStore';
import {
  Card,
  DrawingStatus,
  EmptyState,
  IconButton,
  useDrawnInSteps,
  useLastingBusy,
  DeleteIcon,
  EditIcon,
} from '../ui';
import { distinctNames, type DistinctNames } from '../app/distinctNames';
import { MemberRow } from './MemberRow';
import { queueTeamReorder, reorderedIds } from './memberReorder';
import {
  memberDragAnnouncements,
  memberDragInstructions,
  teamsBoardTexts as texts,
} from '../texts/organisation';

/** Team cards of the board's first drawing: more than a window shows. */
const FIRST_TEAMS = 6;

/**
 * The active planner's departments, each with its teams as cards of members.
 * A large planner's cards come in steps after the first drawing
 * (`useDrawnInSteps`), department by department, team by team, with a line
 * that says how far the drawing has come while it lasts.
 */
export function TeamsBoard() {
  const departments = useTeamStore((s) => s.departments);
  const openDialog = useUiStore((s) => s.openDialog);
  const names = useMemo(() => distinctNames(departments), [departments]);
  const teamCount = useMemo(
    () => departments.reduce((count, department) => count + department.teams.length, 0),
    [departments],
  );
  const drawn = useDrawnInSteps(teamCount, FIRST_TEAMS);
  const loading = useLastingBusy(drawn < teamCount);
  if (departments.length === 0) {
    return (
      <EmptyState
        icon={Users}
        headingLevel={1}
        title={texts.emptyTitle}
        description={texts.emptyDescription}
        actionLabel={texts.addDepartment}
        onAction={() => openDialog({ kind: 'department', department: null })}
      />
    );
  }
  const sections = [];
  let before = 0;
  for (const department of departments) {
    // A department comes with its first team (an empty one once those before it are all drawn).
    if (before > drawn || (before === drawn && department.teams.length > 0 && drawn < teamCount))
      break;
    sections.push(
      <DepartmentSection
        key={department.id}
        department={department}
        names={names}
        teamsDrawn={Math.min(department.teams.length, drawn - before)}
        inFirstDrawing={before < FIRST_TEAMS}
      />,
    );
    before += department.teams.length;
  }
  return (
    <div className="space-y-8 p-6">
      <h1 className="sr-only">{texts.heading}</h1>
      {loading && <DrawingStatus drawn={drawn} total={teamCount} noun="teams" />}
      {sections}
    </div>
  );
}

const DepartmentSection = memo(function DepartmentSection({
  department,
  names,
  teamsDrawn,
  inFirstDrawing,
}: {
  department: Department;
  names: DistinctNames;
  /** How many of its teams are drawn yet; the "Add Team" button follows the last. */
  teamsDrawn: number;
  /** Whether it comes with the board's first drawing. */
  inFirstDrawing: boolean;
}) {
  const openDialog = useUiStore((s) => s.openDialog);
  return (
    // A department drawn in a later step is neither laid out nor painted while out of view: a
    // large board's frames cost what the window shows, not every card drawn so far. Those of the
    // first drawing are laid out with it: skipped, their layout only moved into the next step's
    // frame, which then held the page longer than the first.
    <section
      aria-label={names.departments.get(department.id) ?? department.name}
      className={
        inFirstDrawing ? undefined : '[contain-intrinsic-size:auto_40rem] [content-visibility:auto]'
      }
    >
      <h2 className="mb-3 text-lg font-semibold break-words">{department.name}</h2>
      <div className="grid grid-cols-1 gap-4 md:grid-cols-2 lg:grid-cols-3">
        {department.teams.slice(0, teamsDrawn).map((team) => (
          <TeamCard key={team.id} team={team} label={names.teams.get(team.id) ?? team.name} />
        ))}
        {teamsDrawn === department.teams.length && (
          <button
            type="button"
            onClick={() => openDialog({ kind: 'team', team: null, departmentId: department.id })}
            className="flex min-h-[120px] flex-col items-center justify-center gap-2 rounded-lg border-2 border-dashed text-sm text-muted-foreground transition-colors hover:border-foreground/30 hover:text-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
          >
            <Plus className="h-5 w-5" aria-hidden />
            {texts.addTeam}
          </button>
        )}
      </div>
    </section>
  );
});

/** `label` is the team's accessible name, which tells it apart from teams of the same name. */
const TeamCard = memo(function TeamCard({ team, label }: { team: Team; label: string }) {
  const openMemberSheet = useUiStore((s) => s.openMemberSheet);
  const openDialog = useUiStore((s) => s.openDialog);
  const sensors = useSensors(
    useSensor(PointerSensor, { activationConstraint: { distance: 8 } }),
    useSensor(KeyboardSensor, { coordinateGetter: sortableKeyboardCoordinates }),
  );
  const memberIds = team.members.map((member) => member.id);

  const dropped = ({ active, over }: DragEndEvent) => {
    // The order on screen is the stored one: the store re-sorts only after its writes.
    const next = reorderedIds(memberIds, Number(active.id), over ? Number(over.id) : null);
    // The store reports a failed reorder itself.
    if (next)
      void queueTeamReorder(team.id, () => useTeamStore.getState().reorderMembers(team.id, next));
  };

  return (
    <Card className="flex min-w-0 flex-col" data-team-id={team.id}>
      <div className="flex items-center gap-2 border-b px-4 py-3">
        <span
          className="h-3 w-3 shrink-0 rounded-full"
          style={{ backgroundColor: team.color }}
          aria-hidden
        />
        {/* The name takes the room the card has, on more lines when it needs them. */}
        <h3 className="min-w-0 font-semibold break-words">{team.name}</h3>
        <span className="shrink-0 text-sm text-muted-foreground">({team.members.length})</span>
        <div className="ml-auto flex shrink-0 gap-0.5">
          <IconButton
            icon={Plus}
            label={texts.addMember(label)}
            onClick={() => openDialog({ kind: 'member', member: null, teamId: team.id })}
            className="h-7 w-7"
            iconClassName="h-4 w-4"
          />
          <IconButton
            icon={EditIcon}
            label={texts.edit(label)}
            onClick={() => openDialog({ kind: 'team', team, departmentId: team.department_id })}
            className="h-7 w-7"
          />
          <IconButton
            icon={DeleteIcon}
            label={texts.delete(label)}
            onClick={() => openDialog({ kind: 'deleteTeam', team })}
            tone="destructive"
            className="h-7 w-7"
          />
        </div>
      </div>
      <div className="p-2">
        {team.members.length === 0 ? (
          <p className="px-2 py-3 text-sm text-muted-foreground">{texts.noMembers}</p>
        ) : (
          <DndContext
            sensors={sensors}
            collisionDetection={closestCenter}
            onDragEnd={dropped}
            accessibility={{
              announcements: memberDragAnnouncements(team.members),
              screenReaderInstructions: memberDragInstructions,
            }}
          >
            <SortableContext items={memberIds} strategy={verticalListSortingStrategy}>
              <ul aria-label={texts.members(label)}>
                {team.members.map((member) => (
                  <MemberRow
                    key={member.id}
                    member={member}
                    onClick={() => openMemberSheet(member.id)}
                    onEdit={() => openDialog({ kind: 'member', member, teamId: member.team_id })}
                    onDelete={() => openDialog({ kind: 'removeMember', member })}
                  />
                ))}
              </ul>
            </SortableContext>
          </DndContext>
        )}
      </div>
    </Card>
  );
});
