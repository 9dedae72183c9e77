import { useEffect, useMemo, useState, type ReactNode } from 'react';
import { CalendarOff, Flag, Globe, Info, Plus } from 'lucide-react';
import { errorToast } from '../data/errors';
import { useAbsenceStore } from '../data/absenceStore';
import { usePlannerStore } from '../data/plannerStore';
import { useTeamStore } from '../data/teamStore';
import type { PublicHoliday, TimeOff } from '../model/types';
import { Badge, Button, ConfirmDialog, IconButton, DeleteIcon } from '../ui';
import { holidayOnDay, memberChoices, memberNameOf } from './absencesPageModel';
import {
  absenceRange,
  absencesPageTexts as texts,
  formatAbsenceDate,
  holidayDeleteDescription,
  holidayTakenText,
  timeOffDeleteDescription,
} from '../texts/absences';
import { HolidayDialog } from './HolidayDialog';
import { HolidayImportDialog } from './HolidayImportDialog';
import { TimeOffDialog } from './TimeOffDialog';
import { timeOffTypeLabel } from '../model/timeOffTypes';

/** The active planner's time off and public holidays, which drive derived Leave. */
export function AbsencesPage() {
  const plannerId = usePlannerStore((s) => s.activePlannerId);
  const departments = useTeamStore((s) => s.departments);
  const timeOff = useAbsenceStore((s) => s.timeOff);
  const holidays = useAbsenceStore((s) => s.holidays);
  const members = useMemo(() => memberChoices(departments), [departments]);

  const [timeOffDialogOpen, setTimeOffDialogOpen] = useState(false);
  const [holidayDialogOpen, setHolidayDialogOpen] = useState(false);
  const [importDialogOpen, setImportDialogOpen] = useState(false);
  const [timeOffToDelete, setTimeOffToDelete] = useState<TimeOff | null>(null);
  const [holidayToDelete, setHolidayToDelete] = useState<PublicHoliday | null>(null);

  useEffect(() => {
    if (plannerId !== null) void useAbsenceStore.getState().load(plannerId);
  }, [plannerId]);

  const store = useAbsenceStore.getState;
  // Store actions report their own failures; nothing here waits for them.
  const withPlanner = (action: (id: number) => Promise<unknown>) => {
    if (plannerId !== null) void action(plannerId);
  };

  return (
    <div className="space-y-6 p-6">
      <h1 className="text-2xl font-semibold">{texts.title}</h1>
      <p className="flex items-start gap-2 text-sm text-muted-foreground">
        <Info className="mt-0.5 h-4 w-4 shrink-0" aria-hidden />
        <span>{texts.intro}</span>
      </p>

      <section className="rounded-lg border" aria-labelledby="absences-time-off">
        <PanelHead
          icon={<CalendarOff className="h-4 w-4" aria-hidden />}
          headingId="absences-time-off"
          heading={texts.timeOff}
          count={timeOff.length}
        >
          <Button
            size="sm"
            disabled={members.length === 0}
            onClick={() => setTimeOffDialogOpen(true)}
          >
            <Plus aria-hidden />
            {texts.addTimeOff}
          </Button>
        </PanelHead>
        {timeOff.length === 0 ? (
          <EmptyPanel>{texts.noTimeOff}</EmptyPanel>
        ) : (
          <ul className="divide-y">
            {timeOff.map((row) => {
              const memberName = memberNameOf(members, row.member_id);
              return (
                <li key={row.id} className="flex items-center gap-3 px-4 py-2 text-sm">
                  <span className="w-44 shrink-0 truncate font-semibold" title={memberName}>
                    {memberName}
                  </span>
                  <span className="shrink-0">{absenceRange(row.start_date, row.end_date)}</span>
                  <Badge variant="secondary" className="shrink-0 font-medium">
                    {timeOffTypeLabel(row.type)}
                  </Badge>
                  {row.note !== '' && (
                    <span className="min-w-0 truncate text-xs text-muted-foreground">
                      {row.note}
                    </span>
                  )}
                  <IconButton
                    icon={DeleteIcon}
                    label={texts.deleteTimeOff(memberName)}
                    onClick={() => setTimeOffToDelete(row)}
                    tone="quiet-destructive"
                    className="ml-auto h-7 w-7 shrink-0"
                  />
                </li>
              );
            })}
          </ul>
        )}
      </section>

      <section className="rounded-lg border" aria-labelledby="absences-holidays">
        <PanelHead
          icon={<Flag className="h-4 w-4" aria-hidden />}
          headingId="absences-holidays"
          heading={texts.holidays}
          count={holidays.length}
        >
          <Button size="sm" variant="outline" onClick={() => setImportDialogOpen(true)}>
            <Globe aria-hidden />
            {texts.importHolidays}
          </Button>
          <Button size="sm" onClick={() => setHolidayDialogOpen(true)}>
            <Plus aria-hidden />
            {texts.addHoliday}
          </Button>
        </PanelHead>
        {holidays.length === 0 ? (
          <EmptyPanel>{texts.noHolidays}</EmptyPanel>
        ) : (
          <ul className="divide-y">
            {holidays.map((holiday) => (
              <li key={holiday.id} className="flex items-center gap-3 px-4 py-2 text-sm">
                <span className="w-44 shrink-0 text-muted-foreground">
                  {formatAbsenceDate(holiday.date)}
                </span>
                <span className="min-w-0 truncate font-semibold" title={holiday.name}>
                  {holiday.name}
                </span>
                <IconButton
                  icon={DeleteIcon}
                  label={texts.deleteHoliday(holiday.name)}
                  onClick={() => setHolidayToDelete(holiday)}
                  tone="quiet-destructive"
                  className="ml-auto h-7 w-7 shrink-0"
                />
              </li>
            ))}
          </ul>
        )}
      </section>

      <TimeOffDialog
        open={timeOffDialogOpen}
        onOpenChange={setTimeOffDialogOpen}
        members={members}
        onSave={(memberId, startDate, endDate, type, note) =>
          withPlanner((id) => store().addTimeOff(id, memberId, startDate, endDate, type, note))
        }
      />
      <HolidayDialog
        open={holidayDialogOpen}
        onOpenChange={setHolidayDialogOpen}
        onSave={(date, name) => {
          if (plannerId === null) return true;
          const taken = holidayOnDay(holidays, date);
          if (taken) {
            errorToast(holidayTakenText(taken), {
              description: texts.oneHolidayPerDay,
            });
            return false;
          }
          // Stays open on a failed write, with what was typed.
          return store().addHoliday(plannerId, date, name);
        }}
      />
      <HolidayImportDialog
        open={importDialogOpen}
        onOpenChange={setImportDialogOpen}
        onImport={(entries) => withPlanner((id) => store().importHolidays(id, entries))}
      />
      <ConfirmDialog
        open={timeOffToDelete !== null}
        onOpenChange={(open) => !open && setTimeOffToDelete(null)}
        title={texts.deleteTimeOffTitle}
        description={
          timeOffToDelete
            ? timeOffDeleteDescription(
                memberNameOf(members, timeOffToDelete.member_id),
                timeOffToDelete,
              )
            : ''
        }
        confirmLabel={texts.deleteConfirm}
        variant="destructive"
        onConfirm={() => {
          const row = timeOffToDelete;
          if (row) withPlanner((id) => store().removeTimeOff(id, row.id));
        }}
      />
      <ConfirmDialog
        open={holidayToDelete !== null}
        onOpenChange={(open) => !open && setHolidayToDelete(null)}
        title={texts.deleteHolidayTitle}
        description={holidayToDelete ? holidayDeleteDescription(holidayToDelete) : ''}
        confirmLabel={texts.deleteConfirm}
        variant="destructive"
        onConfirm={() => {
          const holiday = holidayToDelete;
          if (holiday) withPlanner((id) => store().removeHoliday(id, holiday.id));
        }}
      />
    </div>
  );
}

function PanelHead({
  icon,
  headingId,
  heading,
  count,
  children,
}: {
  icon: ReactNode;
  headingId: string;
  heading: string;
  count: number;
  children: ReactNode;
}) {
  return (
    <div className="flex items-center gap-2 border-b px-4 py-3">
      {icon}
      <h2 id={headingId} className="font-semibold">
        {heading}
      </h2>
      <span className="text-sm text-muted-foreground">({count})</span>
      <div className="ml-auto flex gap-2">{children}</div>
    </div>
  );
}

function EmptyPanel({ children }: { children: ReactNode }) {
  return <p className="px-4 py-6 text-center text-sm text-muted-foreground">{children}</p>;
}
