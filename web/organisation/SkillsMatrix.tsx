import { memo, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { Award } from 'lucide-react';
import { isActivePlanner, usePlannerStore } from '../data/plannerStore';
import { dbSkillsMatrix } from '../data/skills';
import { useSkillStore } from '../data/skillStore';
import { useTeamStore } from '../data/teamStore';
import type { Skill, SkillMatrixRow, TeamMember } from '../model/types';
import { useUiStore } from '../app/uiStore';
import {
  Button,
  Card,
  DrawingStatus,
  EmptyState,
  LightSlider,
  useDrawnInSteps,
  useLastingBusy,
} from '../ui';
import { createLatestWrites } from './latestWrites';
import { maxProficiency, proficiencyLabel } from './proficiency';
import { SkillBadge } from './SkillBadge';
import { groupSkills, type SkillGroup } from '../rules/skillGroups';
import {
  levelsByMember,
  membersInOrder,
  sameGroups,
  type MatrixMember,
  type MemberLevels,
} from './skillsMatrixModel';
import { skillsMatrixTexts as texts } from '../texts/organisation';

/**
 * The active planner's stored proficiencies. A read applies only while its
 * planner is still the active one and no later read has started.
 */
function useMatrixRows(plannerId: number | null, skills: readonly Skill[]) {
  const [rows, setRows] = useState<SkillMatrixRow[]>([]);
  // Cards wait for the first read, so that they are drawn once with what is stored.
  const [read, setRead] = useState(false);
  const reads = useRef(0);
  const reread = useCallback(async (forPlanner: number) => {
    const call = ++reads.current;
    try {
      const result = await dbSkillsMatrix(forPlanner);
      if (call === reads.current && isActivePlanner(forPlanner)) setRows(result);
    } finally {
      setRead(true);
    }
  }, []);
  useEffect(() => {
    // a failed read is left to the page's handler of unhandled failures
    if (plannerId !== null) void reread(plannerId);
  }, [plannerId, skills, reread]);
  return { rows, read, reread };
}

/** The previous value while the next one is equal to it, so that what it feeds need not redraw. */
function useSteady<T>(value: T, same: (a: T, b: T) => boolean): T {
  const [kept, setKept] = useState(value);
  const steady = kept === value || same(kept, value);
  if (!steady) setKept(value);
  return steady ? kept : value;
}

/** Each member's proficiencies, keeping the maps of members that a re-read left unchanged. */
function useMemberLevels(rows: readonly SkillMatrixRow[]): ReadonlyMap<number, MemberLevels> {
  const [read, setRead] = useState(rows);
  const [levels, setLevels] = useState(() => levelsByMember(rows));
  if (read !== rows) {
    setRead(rows);
    setLevels((previous) => levelsByMember(rows, previous));
  }
  return levels;
}

/** Member cards of the matrix's first drawing: more than a window shows. */
const FIRST_CARDS = 6;

const noLevels: MemberLevels = new Map();

/** Every member of the active planner with a slider per skill, grouped by skill category. */
export function SkillsMatrix() {
  const skills = useSkillStore((s) => s.skills);
  const categories = useSkillStore((s) => s.categories);
  const departments = useTeamStore((s) => s.departments);
  const plannerId = usePlannerStore((s) => s.getActivePlanner()?.id ?? null);
  const setActiveView = useUiStore((s) => s.setActiveView);
  const { rows, read, reread } = useMatrixRows(plannerId, skills);
  const [writes] = useState(() => createLatestWrites<string>());

  useEffect(() => {
    const store = useSkillStore.getState();
    void store.loadSkills();
    void store.loadCategories();
  }, []);

  // Reloaded skills and re-read rows that change nothing leave the cards as they are,
  // and a changed proficiency redraws only its member's card.
  const groups = useSteady(
    useMemo(() => groupSkills(skills, categories), [skills, categories]),
    sameGroups,
  );
  const members = useMemo(() => membersInOrder(departments), [departments]);
  const levels = useMemberLevels(rows);
  const drawn = useDrawnInSteps(read ? members.length : 0, FIRST_CARDS);
  const loading = useLastingBusy(!read || drawn < members.length);

  const change = useCallback(
    (memberId: number, skillId: number, level: number) => {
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
    },
    [writes, reread],
  );

  const manage = () => setActiveView('categories');

  if (skills.length === 0) {
    return (
      <EmptyState
        icon={Award}
        headingLevel={1}
        title={texts.noSkillsTitle}
        description={texts.noSkillsDescription}
        actionLabel={texts.goToCategories}
        onAction={manage}
      />
    );
  }
  if (members.length === 0) {
    return (
      <EmptyState
        icon={Award}
        headingLevel={1}
        title={texts.noMembersTitle}
        description={texts.noMembersDescription}
      />
    );
  }
  return (
    <div className="space-y-6 p-6">
      <div className="flex flex-wrap items-center justify-between gap-3">
        <h1 className="text-xl font-semibold">{texts.title}</h1>
        {loading && <DrawingStatus drawn={drawn} total={members.length} noun={texts.drawingNoun} />}
        <Button variant="outline" size="sm" onClick={manage}>
          {texts.manage}
        </Button>
      </div>
      <div className="grid grid-cols-1 gap-4 md:grid-cols-2 lg:grid-cols-3">
        {members.slice(0, drawn).map((entry) => (
          <MemberCard
            key={entry.member.id}
            entry={entry}
            groups={groups}
            levels={levels.get(entry.member.id) ?? noLevels}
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
  /** The member's stored proficiencies by skill id (none stored: 0). */
  levels: MemberLevels;
  onChange: (memberId: number, skillId: number, level: number) => void;
}

const MemberCard = memo(function MemberCard({
  entry: { member, team },
  groups,
  levels,
  onChange,
}: MemberCardProps) {
  return (
    // Cards out of view are neither laid out nor painted: the matrix of a large planner
    // costs the page no more than the cards on screen.
    <Card
      data-member-id={member.id}
      className="min-w-0 p-4 [contain-intrinsic-size:auto_36rem] [content-visibility:auto]"
    >
      <h2 className="truncate font-semibold" title={member.name}>
        {member.name}
      </h2>
      <p className="truncate text-sm text-muted-foreground" title={team.name}>
        {team.name}
      </p>
      <div className="mt-4 space-y-4">
        {groups.map((group) => (
          // A group, not a landmark: every card has one of each name.
          <div key={group.name} role="group" aria-label={group.name}>
            <h3
              className="mb-2 truncate text-xs font-semibold text-muted-foreground"
              title={group.name}
            >
              {group.name}
            </h3>
            <ul className="space-y-2.5">
              {group.skills.map((skill) => (
                <SkillLine
                  key={skill.id}
                  member={member}
                  skill={skill}
                  level={levels.get(skill.id) ?? 0}
                  onChange={onChange}
                />
              ))}
            </ul>
          </div>
        ))}
      </div>
    </Card>
  );
});

interface SkillLineProps {
  member: TeamMember;
  skill: Skill;
  level: number;
  onChange: (memberId: number, skillId: number, level: number) => void;
}

/** One skill of a card; a changed proficiency redraws its own line only. */
const SkillLine = memo(function SkillLine({ member, skill, level, onChange }: SkillLineProps) {
  return (
    <li className="flex items-center gap-2">
      <div className="w-20 shrink-0">
        <SkillBadge name={skill.name} color={skill.color} />
      </div>
      <LightSlider
        min={0}
        max={maxProficiency}
        step={1}
        value={level}
        onValueChange={(value) => onChange(member.id, skill.id, value)}
        aria-label={texts.slider(skill.name, member.name)}
        valueText={proficiencyLabel}
        className="flex-1"
      />
      <span className="w-[4.5rem] shrink-0 text-right text-xs text-muted-foreground">
        {proficiencyLabel(level)}
      </span>
    </li>
  );
});
