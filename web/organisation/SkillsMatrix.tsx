import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { Award } from 'lucide-react';
import { isActivePlanner, usePlannerStore } from '../data/plannerStore';
import { dbSkillsMatrix } from '../data/skills';
import { useSkillStore } from '../data/skillStore';
import { useTeamStore } from '../data/teamStore';
import type { Skill, SkillMatrixRow } from '../data/types';
import { useUiStore } from '../shell/uiStore';
import { Button, Card, EmptyState, Slider } from '../ui';
import { createLatestWrites } from './latestWrites';
import { maxProficiency, proficiencyLabel } from './proficiency';
import { SkillBadge } from './SkillBadge';
import {
  groupSkills,
  membersInOrder,
  proficiencyLookup,
  type MatrixMember,
  type SkillGroup,
} from './skillsMatrixModel';

/**
 * The active planner's stored proficiencies. A read applies only while its
 * planner is still the active one and no later read has started.
 */
function useMatrixRows(plannerId: number | null, skills: readonly Skill[]) {
  const [rows, setRows] = useState<SkillMatrixRow[]>([]);
  const reads = useRef(0);
  const reread = useCallback(async (forPlanner: number) => {
    const call = ++reads.current;
    const result = await dbSkillsMatrix(forPlanner);
    if (call === reads.current && isActivePlanner(forPlanner)) setRows(result);
  }, []);
  useEffect(() => {
    // a failed read is left to the page's handler of unhandled failures
    if (plannerId !== null) void reread(plannerId);
  }, [plannerId, skills, reread]);
  return { rows, reread };
}

/** Every member of the active planner with a slider per skill, grouped by skill category. */
export function SkillsMatrix() {
  const skills = useSkillStore((s) => s.skills);
  const categories = useSkillStore((s) => s.categories);
  const departments = useTeamStore((s) => s.departments);
  const plannerId = usePlannerStore((s) => s.getActivePlanner()?.id ?? null);
  const setActiveView = useUiStore((s) => s.setActiveView);
  const { rows, reread } = useMatrixRows(plannerId, skills);
  const [writes] = useState(() => createLatestWrites<string>());

  useEffect(() => {
    const store = useSkillStore.getState();
    void store.loadSkills();
    void store.loadCategories();
  }, []);

  const groups = useMemo(() => groupSkills(skills, categories), [skills, categories]);
  const members = useMemo(() => membersInOrder(departments), [departments]);
  const proficiencyOf = useMemo(() => proficiencyLookup(rows), [rows]);

  const change = (memberId: number, skillId: number, level: number) => {
    const store = useSkillStore.getState();
    void writes
      .run(`${memberId}-${skillId}`, () =>
        level === 0
          ? store.removeSkill(memberId, skillId)
          : store.assignSkill(memberId, skillId, level),
      )
      .then(async (wrote) => {
        const active = usePlannerStore.getState().activePlannerId;
        if (wrote && active !== null) await reread(active);
      });
  };

  const manage = () => setActiveView('categories');

  if (skills.length === 0) {
    return (
      <EmptyState
        icon={Award}
        title="No Skills Defined"
        description="Set up skills and categories first, then come back to assign proficiencies."
        actionLabel="Go to Categories & Skills"
        onAction={manage}
      />
    );
  }
  if (members.length === 0) {
    return (
      <EmptyState
        icon={Award}
        title="No Team Members"
        description="Add team members on the Teams page to start tracking skills."
      />
    );
  }
  return (
    <div className="space-y-6 p-6">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <h1 className="text-xl font-semibold">Skills Matrix</h1>
        <Button variant="outline" size="sm" onClick={manage}>
          Manage Categories &amp; Skills
        </Button>
      </div>
      <div className="grid grid-cols-1 gap-4 md:grid-cols-2 lg:grid-cols-3">
        {members.map((entry) => (
          <MemberCard
            key={entry.member.id}
            entry={entry}
            groups={groups}
            proficiencyOf={proficiencyOf}
            onChange={change}
          />
        ))}
      </div>
    </div>
  );
}

interface MemberCardProps {
  entry: MatrixMember;
  groups: readonly SkillGroup[];
  proficiencyOf: (memberId: number, skillId: number) => number;
  onChange: (memberId: number, skillId: number, level: number) => void;
}

function MemberCard({ entry: { member, team }, groups, proficiencyOf, onChange }: MemberCardProps) {
  return (
    <Card data-member-id={member.id} className="p-4">
      <h2 className="truncate font-semibold">{member.name}</h2>
      <p className="truncate text-sm text-muted-foreground">{team.name}</p>
      <div className="mt-4 space-y-4">
        {groups.map((group) => (
          <section key={group.name} aria-label={group.name}>
            <h3 className="mb-2 text-[0.625rem] font-semibold uppercase tracking-wider text-muted-foreground">
              {group.name}
            </h3>
            <ul className="space-y-2.5">
              {group.skills.map((skill) => {
                const level = proficiencyOf(member.id, skill.id);
                return (
                  <li key={skill.id} className="flex items-center gap-2">
                    <div className="w-20 shrink-0">
                      <SkillBadge name={skill.name} color={skill.color} />
                    </div>
                    <Slider
                      min={0}
                      max={maxProficiency}
                      step={1}
                      value={[level]}
                      onValueChange={([value]) => {
                        if (value !== undefined && value !== level)
                          onChange(member.id, skill.id, value);
                      }}
                      aria-label={`${skill.name} proficiency of ${member.name}`}
                      valueText={proficiencyLabel}
                      className="flex-1"
                    />
                    <span className="w-[4.5rem] shrink-0 text-right text-xs text-muted-foreground">
                      {proficiencyLabel(level)}
                    </span>
                  </li>
                );
              })}
            </ul>
          </section>
        ))}
      </div>
    </Card>
  );
}
