import { useMemo } from 'react';
import { ChevronDown, ChevronRight, MoreHorizontal, Plus, Users } from 'lucide-react';
import { create } from 'zustand';
import { usePlannerStore } from '../data/plannerStore';
import { useTeamStore } from '../data/teamStore';
import type { Department, Team } from '../model/types';
import {
  Button,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  IconButton,
  mergeClassNames,
  ScrollArea,
  DeleteIcon,
  EditIcon,
} from '../ui';
import { distinctNames, type DistinctNames } from '../app/distinctNames';
import { isLoadingPlanner, usePlannerLoadState } from './plannerLoadChain';
import { useUiStore } from '../app/uiStore';
import { sidebarTexts as texts } from '../texts/shell';

interface Expansion {
  departments: ReadonlySet<number>;
  teams: ReadonlySet<number>;
  toggle: (kind: 'departments' | 'teams', id: number) => void;
}

function toggled(set: ReadonlySet<number>, id: number): Set<number> {
  const next = new Set(set);
  if (!next.delete(id)) next.add(id);
  return next;
}

/** What is expanded outlives the sidebar being hidden, but not the page. */
const useExpansion = create<Expansion>()((set) => ({
  departments: new Set(),
  teams: new Set(),
  toggle: (kind, id) => set((s) => ({ [kind]: toggled(s[kind], id) })),
}));

export function AppSidebar() {
  const sidebarOpen = useUiStore((s) => s.sidebarOpen);
  const departments = useTeamStore((s) => s.departments);
  const openDialog = useUiStore((s) => s.openDialog);
  const names = useMemo(() => distinctNames(departments), [departments]);
  const activePlannerId = usePlannerStore((s) => s.activePlannerId);
  const loading = usePlannerLoadState((s) => isLoadingPlanner(s, activePlannerId));
  if (!sidebarOpen) return null;
  return (
    <aside
      aria-label={texts.teams}
      className="flex w-64 shrink-0 select-none flex-col border-r bg-sidebar text-sidebar-foreground"
    >
      <div className="flex h-12 items-center justify-between border-b px-4">
        <h2 className="text-sm font-semibold">{texts.teams}</h2>
        {/* A department belongs to a planner: with none yet, "+" starts with the planner. */}
        {activePlannerId === null ? (
          <IconButton
            icon={Plus}
            label={texts.createPlannerFirst}
            onClick={() => openDialog({ kind: 'planner', planner: null })}
            className="h-7 w-7"
            iconClassName="h-4 w-4"
          />
        ) : (
          <IconButton
            icon={Plus}
            label={texts.addDepartment}
            onClick={() => openDialog({ kind: 'department', department: null })}
            className="h-7 w-7"
            iconClassName="h-4 w-4"
          />
        )}
      </div>
      <ScrollArea className="min-h-0 flex-1">
        <div className="p-2">
          {/* While the planner is read the list stays empty rather than saying there is none. */}
          {loading ? (
            <div aria-busy="true" />
          ) : departments.length === 0 ? (
            <p className="px-2 py-4 text-sm text-muted-foreground">{texts.noDepartments}</p>
          ) : (
            <ul aria-label={texts.departments}>
              {departments.map((department) => (
                <DepartmentNode key={department.id} department={department} names={names} />
              ))}
            </ul>
          )}
        </div>
      </ScrollArea>
    </aside>
  );
}

// Rows grow with their names: a long name wraps under itself rather than being cut, and the
// toggle, count and options stay beside its first line.
const rowStyles =
  'group flex min-h-8 items-start gap-1 rounded-md py-1 pr-1 text-sm hover:bg-accent hover:text-accent-foreground';

const nameStyles = 'min-w-0 break-words py-0.5 [overflow-wrap:anywhere]';

function Toggle({
  expanded,
  onToggle,
  name,
}: {
  expanded: boolean;
  onToggle: () => void;
  name: string;
}) {
  const Icon = expanded ? ChevronDown : ChevronRight;
  return (
    <button
      type="button"
      aria-label={expanded ? texts.collapse(name) : texts.expand(name)}
      aria-expanded={expanded}
      onClick={onToggle}
      className="flex h-6 w-6 shrink-0 items-center justify-center rounded-sm text-muted-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
    >
      <Icon className="h-4 w-4" aria-hidden />
    </button>
  );
}

/** A row's options: add a child, edit the row and, set apart, delete it. */
function OptionsMenu({
  name,
  addLabel,
  onAdd,
  editLabel,
  onEdit,
  onDelete,
}: {
  name: string;
  addLabel: string;
  onAdd: () => void;
  editLabel: string;
  onEdit: () => void;
  onDelete: () => void;
}) {
  return (
    <div className="reveal-on-hover ml-auto shrink-0">
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <Button variant="ghost" size="icon" className="h-6 w-6" aria-label={texts.options(name)}>
            <MoreHorizontal className="h-4 w-4" aria-hidden />
          </Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end">
          <DropdownMenuItem onSelect={onAdd}>
            <Plus aria-hidden /> {addLabel}
          </DropdownMenuItem>
          <DropdownMenuItem onSelect={onEdit}>
            <EditIcon aria-hidden /> {editLabel}
          </DropdownMenuItem>
          <DropdownMenuSeparator />
          <DropdownMenuItem className="text-destructive focus:text-destructive" onSelect={onDelete}>
            <DeleteIcon aria-hidden /> {texts.delete}
          </DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>
    </div>
  );
}

function Count({ value }: { value: number }) {
  return <span className="shrink-0 py-1 text-xs text-muted-foreground">({value})</span>;
}

/** `names` tells departments and teams of one name apart in their accessible names. */
function DepartmentNode({ department, names }: { department: Department; names: DistinctNames }) {
  const expanded = useExpansion((s) => s.departments.has(department.id));
  const toggle = useExpansion((s) => s.toggle);
  const openDialog = useUiStore((s) => s.openDialog);
  const members = department.teams.reduce((sum, team) => sum + team.members.length, 0);
  const label = names.departments.get(department.id) ?? department.name;
  return (
    <li>
      <div className={rowStyles}>
        <Toggle
          expanded={expanded}
          name={label}
          onToggle={() => toggle('departments', department.id)}
        />
        <span className={mergeClassNames(nameStyles, 'font-medium')}>{department.name}</span>
        <Count value={members} />
        <OptionsMenu
          name={label}
          addLabel={texts.addTeam}
          onAdd={() => openDialog({ kind: 'team', team: null, departmentId: department.id })}
          editLabel={texts.renameDepartment}
          onEdit={() => openDialog({ kind: 'department', department })}
          onDelete={() => openDialog({ kind: 'deleteDepartment', department })}
        />
      </div>
      {expanded && (
        <ul className="ml-4">
          {department.teams.length === 0 ? (
            <li className="px-2 py-1 pl-7 text-xs text-muted-foreground">{texts.noTeams}</li>
          ) : (
            department.teams.map((team) => (
              <TeamNode key={team.id} team={team} label={names.teams.get(team.id) ?? team.name} />
            ))
          )}
        </ul>
      )}
    </li>
  );
}

function TeamNode({ team, label }: { team: Team; label: string }) {
  const expanded = useExpansion((s) => s.teams.has(team.id));
  const toggle = useExpansion((s) => s.toggle);
  const openMemberSheet = useUiStore((s) => s.openMemberSheet);
  const openDialog = useUiStore((s) => s.openDialog);
  return (
    <li>
      <div className={rowStyles}>
        <Toggle expanded={expanded} name={label} onToggle={() => toggle('teams', team.id)} />
        <span
          className="mt-2 h-2 w-2 shrink-0 rounded-full"
          style={{ backgroundColor: team.color }}
          aria-hidden
        />
        <span className={nameStyles}>{team.name}</span>
        <Count value={team.members.length} />
        <OptionsMenu
          name={label}
          addLabel={texts.addMember}
          onAdd={() => openDialog({ kind: 'member', member: null, teamId: team.id })}
          editLabel={texts.editTeam}
          onEdit={() => openDialog({ kind: 'team', team, departmentId: team.department_id })}
          onDelete={() => openDialog({ kind: 'deleteTeam', team })}
        />
      </div>
      {expanded && (
        <ul className="ml-4">
          {team.members.length === 0 ? (
            <li className="px-2 py-1 pl-7 text-xs text-muted-foreground">{texts.noMembers}</li>
          ) : (
            team.members.map((member) => (
              <li key={member.id}>
                {/* The role goes under the name: on one line beside it, both were cut. */}
                <button
                  type="button"
                  onClick={() => openMemberSheet(member.id)}
                  className={mergeClassNames(rowStyles, 'w-full pl-7 text-left')}
                >
                  <Users
                    className="mt-[3px] h-3.5 w-3.5 shrink-0 text-muted-foreground"
                    aria-hidden
                  />
                  <span className="flex min-w-0 flex-col [overflow-wrap:anywhere]">
                    <span>{member.name}</span>
                    {member.role !== '' && (
                      <span className="text-xs text-muted-foreground">{member.role}</span>
                    )}
                  </span>
                </button>
              </li>
            ))
          )}
        </ul>
      )}
    </li>
  );
}
