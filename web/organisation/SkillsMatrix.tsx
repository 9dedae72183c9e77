import {
  memo,
  useCallback,
  useEffect,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
  type RefObject,
} from 'react';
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
  NearView,
  useDrawnInSteps,
  useLastingBusy,
  useNearView,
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

/** The CSS property that holds a drawn card's height, for the cards whose content is not drawn. */
const CARD_SIZE = '--matrix-card-block-size';
const CARD_HEIGHT = `var(${CARD_SIZE}, 36rem)`;
/** A card out of view is as tall as a drawn one; one whose content is not drawn, too. */
const DRAWN_CARD_STYLE: CSSProperties = { containIntrinsicSize: `auto ${CARD_HEIGHT}` };
const UNDRAWN_CARD_STYLE: CSSProperties = {
  ...DRAWN_CARD_STYLE,
  boxSizing: 'content-box',
  minBlockSize: CARD_HEIGHT,
};

/** Watches the cards against the view of the page's scroll container. */
function useCardWatcher(): NearView {
  const [watcher] = useState(() => new NearView((card) => card.closest('main')));
  useEffect(() => () => watcher.disconnect(), [watcher]);
  return watcher;
}

/**
 * Keeps `CARD_SIZE` on the cards' grid at the height of its first drawn card: every card
 * holds the same groups of skills, so a card whose content is not drawn stands as tall as one
 * that is, and the page does not move as cards are drawn and put away.
 */
function useCardSize(grid: RefObject<HTMLElement | null>, cards: number) {
  const observer = useRef<ResizeObserver | null>(null);
  useEffect(
    () => () => {
      observer.current?.disconnect();
      observer.current = null;
    },
    [],
  );
  useEffect(() => {
    const element = grid.current;
    if (observer.current !== null || element === null || typeof ResizeObserver === 'undefined')
      return;
    const first = element.querySelector('[data-card-drawn]');
    if (first === null) return;
    observer.current = new ResizeObserver(([entry]) => {
      // The content box's: what `contain-intrinsic-size` sizes, and `min-block-size` below.
      const height = entry.contentRect.height;
      if (height > 0) element.style.setProperty(CARD_SIZE, `${height}px`);
    });
    observer.current.observe(first);
  }, [grid, cards]);
}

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
  const grid = useRef<HTMLDivElement>(null);
  const watcher = useCardWatcher();
  useCardSize(grid, read ? drawn : 0);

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
      <div ref={grid} className="grid grid-cols-1 gap-4 md:grid-cols-2 lg:grid-cols-3">
        {members.slice(0, drawn).map((entry, index) => (
          <MemberCard
            key={entry.member.id}
            entry={entry}
            groups={groups}
            levels={levels.get(entry.member.id) ?? noLevels}
            onChange={change}
            watcher={watcher}
            nearAtFirst={index < FIRST_CARDS}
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
  /** What tells the card whether it is near the view. */
  watcher: NearView;
  /** Whether the card counts as near the view until the watcher has said. */
  nearAtFirst: boolean;
}

const MemberCard = memo(function MemberCard({
  entry: { member, team },
  groups,
  levels,
  onChange,
  watcher,
  nearAtFirst,
}: MemberCardProps) {
  const card = useRef<HTMLDivElement>(null);
  const near = useNearView(watcher, card, nearAtFirst);
  // A card keeps its content while it holds the focus, wherever it has been scrolled to.
  const [focused, setFocused] = useState(false);
  const drawn = near || focused;
  return (
    // Cards out of view are neither laid out nor painted, and those far from it hold only
    // their names: the matrix of a large planner costs the page little more than the cards
    // on screen, and a card's sliders are made as it comes near the view.
    <Card
      ref={card}
      data-member-id={member.id}
      data-card-drawn={drawn ? '' : undefined}
      className="min-w-0 p-4 [content-visibility:auto]"
      style={drawn ? DRAWN_CARD_STYLE : UNDRAWN_CARD_STYLE}
      onFocus={() => setFocused(true)}
      onBlur={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget)) setFocused(false);
      }}
    >
      <h2 className="truncate font-semibold" title={member.name}>
        {member.name}
      </h2>
      <p className="truncate text-sm text-muted-foreground" title={team.name}>
        {team.name}
      </p>
      {drawn && (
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
      )}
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
