import { memo, useMemo, useRef } from 'react';
import { createLucideIcon } from 'lucide-react';
import { mergeClassNames } from '../ui';
import { useTeamStore } from '../data/teamStore';
import type { Team, TeamMember } from '../model/types';
import { AllocationCell } from './AllocationCell';
import { useTeamAverages } from './cellValues';
import { leaveTooltip, pointTooltip } from './gridTooltip';
import {
  gridTableTexts as texts,
  memberRowName,
  teamAverageName,
  teamAverageText,
  teamRowName,
} from '../texts/grid';

/** Where the drawn columns of a row go: period ids, and the x of column index 0. */
export interface RowColumns {
  periodIds: readonly number[];
  /** The periods' names, beside their ids: they name the cells for assistive technology. */
  periodNames: readonly string[];
  /** The column indexes to draw, in order. */
  indexes: readonly number[];
  firstColumnWidth: number;
  columnWidth: number;
  /** Width of the whole row. */
  width: number;
}

/**
 * Rows share the table's layer: the desktop window's engine composites every
 * layer on every frame, and a layer per row made each keystroke's frame and
 * each sideways scroll cost more than repainting the changed cells does.
 */
const ROW_CLASS = 'absolute left-0 flex border-b';

function columnStyle(columns: RowColumns, index: number) {
  return {
    left: columns.firstColumnWidth + index * columns.columnWidth,
    width: columns.columnWidth,
  };
}

export interface TeamRowProps {
  team: Team;
  top: number;
  height: number;
  rowIndex: number;
  columns: RowColumns;
}

/** A team's heading row with its average load in every drawn period. */
export const TeamRow = memo(function TeamRow({
  team,
  top,
  height,
  rowIndex,
  columns,
}: TeamRowProps) {
  // Averages of the drawn periods only: a keystroke recomputes what is on screen.
  const drawn = useMemo(() => columns.indexes.map((index) => columns.periodIds[index]), [columns]);
  const averages = useTeamAverages(team.members, drawn);
  return (
    <div
      role="row"
      aria-rowindex={rowIndex}
      data-team-id={team.id}
      className={`${ROW_CLASS} bg-muted`}
      style={{ top, height, width: columns.width }}
    >
      <div
        role="rowheader"
        aria-label={teamRowName(team.name, team.members.length)}
        className="sticky left-0 z-10 flex shrink-0 items-center gap-2 bg-muted px-3 text-xs font-semibold"
        style={{ width: columns.firstColumnWidth }}
      >
        <span
          aria-hidden
          className="h-2.5 w-2.5 shrink-0 rounded-full"
          style={{ backgroundColor: team.color }}
        />
        <span className="truncate" title={team.name}>
          {team.name}
        </span>
        <span className="font-normal text-muted-foreground">({team.members.length})</span>
      </div>
      {columns.indexes.map((index, i) => {
        const average = averages[i];
        return (
          <div
            key={columns.periodIds[index]}
            role="gridcell"
            aria-colindex={index + 2}
            aria-label={teamAverageName(team.name, columns.periodNames[index], average)}
            data-average-period={columns.periodIds[index]}
            className="absolute top-0 flex h-full items-center px-2 text-xs text-muted-foreground"
            style={columnStyle(columns, index)}
          >
            {average === null || average === undefined ? '' : teamAverageText(average)}
          </div>
        );
      })}
    </div>
  );
});

export interface MemberRowProps {
  member: TeamMember;
  top: number;
  height: number;
  rowIndex: number;
  columns: RowColumns;
  /** The periods in which the member has time off. */
  absentPeriods: ReadonlySet<number> | undefined;
  autoFillOn: boolean;
}

export const MemberRow = memo(function MemberRow({
  member,
  top,
  height,
  rowIndex,
  columns,
  absentPeriods,
  autoFillOn,
}: MemberRowProps) {
  return (
    <div
      role="row"
      aria-rowindex={rowIndex}
      data-member-id={member.id}
      className={ROW_CLASS}
      style={{ top, height, width: columns.width }}
    >
      <div
        role="rowheader"
        // Named without the auto-fill toggle inside it, which is named on its own.
        aria-label={memberRowName(member.name, member.role)}
        className="sticky left-0 z-10 flex shrink-0 flex-col justify-center bg-background px-3"
        style={{ width: columns.firstColumnWidth }}
      >
        <div className="flex min-w-0 items-center gap-1.5">
          <span className="truncate text-sm font-medium" title={member.name}>
            {member.name}
          </span>
          <AutoFillToggle member={member} on={autoFillOn} />
        </div>
        {member.role !== '' && (
          <div className="truncate text-xs text-muted-foreground" title={member.role}>
            {member.role}
          </div>
        )}
      </div>
      {columns.indexes.map((index) => {
        const periodId = columns.periodIds[index];
        return (
          <div
            key={periodId}
            role="gridcell"
            aria-colindex={index + 2}
            className="absolute top-0 h-full p-0.5"
            style={columnStyle(columns, index)}
          >
            <AllocationCell
              memberId={member.id}
              periodId={periodId}
              memberName={member.name}
              periodName={columns.periodNames[index]}
              fte={member.fte}
              hasAbsence={absentPeriods?.has(periodId) ?? false}
            />
          </div>
        );
      })}
    </div>
  );
});

const TOGGLE_DELAY_MS = 300;

/** The repeat icon drawn as one path instead of four: every member row has one. */
const RepeatIcon = createLucideIcon('repeat', [
  ['path', { d: 'M17 2l4 4-4 4M3 11v-1a4 4 0 0 1 4-4h14M7 22l-4-4 4-4M21 13v1a4 4 0 0 1-4 4H3' }],
]);

function AutoFillToggle({ member, on }: { member: TeamMember; on: boolean }) {
  const hint = on ? texts.autoFillOnHint : texts.autoFillOffHint;
  const pointerDown = useRef(false);
  return (
    <button
      type="button"
      aria-pressed={on}
      aria-label={texts.toggleAutoFill(member.name)}
      className={mergeClassNames(
        'flex h-5 w-5 shrink-0 items-center justify-center rounded-full border transition-colors',
        'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring',
        on
          ? 'border-emerald-300 bg-emerald-100 text-emerald-600 hover:bg-emerald-200 dark:border-emerald-800 dark:bg-emerald-950 dark:text-emerald-400'
          : 'border-transparent text-muted-foreground hover:bg-accent',
      )}
      onPointerEnter={(event) =>
        pointTooltip(event.currentTarget, hint, { side: 'right', delayMs: TOGGLE_DELAY_MS })
      }
      onPointerLeave={leaveTooltip}
      onPointerDown={() => (pointerDown.current = true)}
      onFocus={(event) => {
        if (!pointerDown.current)
          pointTooltip(event.currentTarget, hint, { side: 'right', delayMs: 0 });
      }}
      onBlur={() => {
        pointerDown.current = false;
        leaveTooltip();
      }}
      onClick={() => {
        pointerDown.current = false;
        leaveTooltip();
        // Always an explicit setting: the toggle never returns to following the planner.
        void useTeamStore.getState().updateMemberAutoFill(member.id, on ? 0 : 1);
      }}
    >
      <RepeatIcon className="h-3 w-3" aria-hidden />
    </button>
  );
}
