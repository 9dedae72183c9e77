import { useEffect, useState } from 'react';
import { CalendarOff, X } from 'lucide-react';
import { timeOffTypeLabel } from '../model/timeOffTypes';
import { useAbsenceStore } from '../data/absenceStore';
import { useAllocationStore } from '../data/allocationStore';
import { dbListMemberSkills } from '../data/skills';
import { useTeamStore } from '../data/teamStore';
import type { MemberSkillRow, Period, TeamMember, TimeOff } from '../model/types';
import { memberCapacityPercent } from '../rules/capacity';
import { useUiStore } from '../app/uiStore';
import {
  IconButton,
  mergeClassNames,
  Sheet,
  SheetContent,
  SheetDescription,
  SheetHeader,
  SheetTitle,
  EditIcon,
} from '../ui';
import {
  capacityNote,
  findMemberPlace,
  periodBar,
  timeOffDates,
  type BarTone,
  type MemberPlace,
} from './memberSheetModel';
import { maxProficiency } from './proficiency';
import { memberSheetTexts as texts } from '../texts/organisation';

/** The member's skill rows, read once per opening and per member shown. */
function useMemberSkills(open: boolean, memberId: number | null) {
  const [loaded, setLoaded] = useState<{ memberId: number; rows: MemberSkillRow[] } | null>(null);
  useEffect(() => {
    if (!open || memberId === null) return;
    let current = true;
    dbListMemberSkills(memberId).then(
      (rows) => current && setLoaded({ memberId, rows }),
      (error: unknown) => {
        console.error(texts.loadSkillsFailed, error);
        if (current) setLoaded({ memberId, rows: [] });
      },
    );
    return () => {
      current = false;
    };
  }, [open, memberId]);
  return loaded !== null && loaded.memberId === memberId ? loaded.rows : null;
}

function samePlace(a: MemberPlace, b: MemberPlace | undefined): boolean {
  return a.member === b?.member && a.team === b.team && a.department === b.department;
}

/** A read-only panel about one member, on the right edge of the window. */
export function MemberSheet() {
  const open = useUiStore((s) => s.memberSheetOpen);
  const memberId = useUiStore((s) => s.editingMemberId);
  const closeMemberSheet = useUiStore((s) => s.closeMemberSheet);
  const departments = useTeamStore((s) => s.departments);
  const place = findMemberPlace(departments, memberId);
  const skills = useMemberSkills(open, memberId);

  // Closing clears the member at once; the panel keeps showing it while it slides out.
  const [closing, setClosing] = useState<MemberPlace | undefined>(place);
  if (place && !samePlace(place, closing)) setClosing(place);
  const shown = open ? place : closing;
  if (!shown) return null;

  const { member, team, department } = shown;
  return (
    <Sheet open={open} onOpenChange={(next) => !next && closeMemberSheet()}>
      <SheetContent className="gap-6">
        <SheetHeader className="flex-row items-start gap-2">
          <div className="min-w-0 flex-1 space-y-1.5">
            <SheetTitle className="truncate leading-tight" title={member.name}>
              {member.name}
            </SheetTitle>
            <SheetDescription>{member.role === '' ? texts.noRole : member.role}</SheetDescription>
            <p className="flex items-center gap-1.5 text-xs text-muted-foreground">
              <span
                className="h-2 w-2 shrink-0 rounded-full"
                style={{ backgroundColor: team.color }}
                aria-hidden
              />
              <span className="truncate">
                {texts.placement(team.name, department.name, member.fte)}
              </span>
            </p>
          </div>
          <IconButton
            icon={EditIcon}
            label={texts.edit(member.name)}
            onClick={() => {
              closeMemberSheet();
              useUiStore.getState().openDialog({ kind: 'member', member, teamId: member.team_id });
            }}
            className="h-8 w-8 shrink-0"
            iconClassName="h-4 w-4"
          />
          <IconButton
            icon={X}
            label={texts.close}
            onClick={closeMemberSheet}
            className="h-8 w-8 shrink-0"
            iconClassName="h-4 w-4"
          />
        </SheetHeader>
        <AllocationSection member={member} />
        <SkillsSection skills={skills} />
        <TimeOffSection memberId={member.id} />
      </SheetContent>
    </Sheet>
  );
}

function SectionHeading({ children }: { children: string }) {
  return (
    <h3 className="mb-2 text-xs font-semibold uppercase tracking-wider text-muted-foreground">
      {children}
    </h3>
  );
}

const barTones: Record<BarTone, string> = {
  ok: 'bg-emerald-500',
  warn: 'bg-amber-500',
  over: 'bg-red-500',
};

function AllocationSection({ member }: { member: TeamMember }) {
  const periods = useAllocationStore((s) => s.periods);
  // subscribed so that the totals redraw when either changes
  useAllocationStore((s) => s.allocations);
  useAllocationStore((s) => s.categories);
  const store = useAllocationStore.getState();
  const capacity = memberCapacityPercent(member.fte);
  const note = capacityNote(member.fte);
  return (
    <section aria-label={texts.allocation}>
      <SectionHeading>{texts.allocation}</SectionHeading>
      {periods.length === 0 ? (
        <p className="text-sm text-muted-foreground">{texts.noPeriods}</p>
      ) : (
        <ul className="space-y-1.5">
          {periods.map((period) => (
            <PeriodRow
              key={period.id}
              period={period}
              total={store.getMemberPeriodTotal(member.id, period.id)}
              capacity={capacity}
            />
          ))}
        </ul>
      )}
      {periods.length > 0 && note !== null && (
        <p className="mt-2 text-xs text-muted-foreground">{note}</p>
      )}
    </section>
  );
}

function PeriodRow({
  period,
  total,
  capacity,
}: {
  period: Period;
  total: number;
  capacity: number;
}) {
  const bar = periodBar(total, capacity);
  return (
    <li className="flex items-center gap-2 text-xs" data-period-id={period.id}>
      <span className="w-20 shrink-0 truncate text-muted-foreground" title={period.name}>
        {period.name}
      </span>
      <div className="h-2 flex-1 overflow-hidden rounded-full bg-secondary">
        <div
          data-tone={bar.tone}
          className={mergeClassNames('h-full rounded-full', barTones[bar.tone])}
          style={{ width: `${bar.fill}%` }}
        />
      </div>
      <span
        className={mergeClassNames(
          'w-10 shrink-0 text-right tabular-nums',
          bar.tone === 'over' && 'font-medium text-red-700 dark:text-red-400',
        )}
      >
        {total}%
      </span>
    </li>
  );
}

function SkillsSection({ skills }: { skills: MemberSkillRow[] | null }) {
  return (
    <section aria-label={texts.skills}>
      <SectionHeading>{texts.skills}</SectionHeading>
      {skills === null ? null : skills.length === 0 ? (
        <p className="text-sm text-muted-foreground">{texts.noSkills}</p>
      ) : (
        <ul className="space-y-1.5">
          {skills.map((skill) => (
            <li key={skill.skill_id} className="flex items-center gap-2 text-sm">
              <span
                className="h-2.5 w-2.5 shrink-0 rounded-sm"
                style={{ backgroundColor: skill.skill_color }}
                aria-hidden
              />
              <span className="min-w-0 flex-1 truncate" title={skill.skill_name}>
                {skill.skill_name}
              </span>
              <span
                role="img"
                aria-label={texts.proficiency(skill.proficiency, maxProficiency)}
                className="flex shrink-0 gap-1"
              >
                {Array.from({ length: maxProficiency }, (_, index) => (
                  <span
                    key={index}
                    className={mergeClassNames(
                      'h-2 w-2 rounded-full',
                      index < skill.proficiency ? 'bg-primary' : 'bg-muted-foreground/25',
                    )}
                  />
                ))}
              </span>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

function TimeOffSection({ memberId }: { memberId: number }) {
  const timeOff = useAbsenceStore((s) => s.timeOff);
  const records = timeOff.filter((t) => t.member_id === memberId);
  return (
    <section aria-label={texts.timeOff}>
      <SectionHeading>{texts.timeOff}</SectionHeading>
      {records.length === 0 ? (
        <p className="text-sm text-muted-foreground">{texts.noTimeOff}</p>
      ) : (
        <ul className="space-y-1.5">
          {records.map((record) => (
            <TimeOffRow key={record.id} record={record} />
          ))}
        </ul>
      )}
    </section>
  );
}

function TimeOffRow({ record }: { record: TimeOff }) {
  return (
    <li className="flex flex-wrap items-center gap-2 text-sm">
      <CalendarOff className="h-3.5 w-3.5 shrink-0 text-sky-500" aria-hidden />
      <span>{timeOffDates(record.start_date, record.end_date)}</span>
      <span className="rounded-full bg-secondary px-2 py-0.5 text-xs text-secondary-foreground">
        {timeOffTypeLabel(record.type)}
      </span>
      {record.note !== '' && (
        <span className="min-w-0 truncate text-xs text-muted-foreground">{record.note}</span>
      )}
    </li>
  );
}
