import { memo, type MouseEvent } from 'react';
import { ChevronDown } from 'lucide-react';
import { Tooltip, TooltipContent, TooltipTrigger, mergeClassNames } from '../ui';
import type { Period } from '../model/types';
import { startWithoutYear } from './gridModel';
import { periodHeaderName, periodHeaderTexts as texts } from '../texts/grid';

export interface PeriodHeaderProps {
  period: Period;
  highlighted: boolean;
  holidayNames: readonly string[] | undefined;
  onOpenMenu: (x: number, y: number, periodId: number) => void;
  /** Its place in the header row, in pixels. */
  left: number;
  width: number;
  height: number;
}

/** A click from the keyboard has no pointer position: the menu opens at the button then. */
function pointOf(event: MouseEvent<HTMLElement>): { x: number; y: number } {
  if (event.detail === 0 && event.clientX === 0 && event.clientY === 0) {
    const box = event.currentTarget.getBoundingClientRect();
    return { x: box.left, y: box.bottom };
  }
  return { x: event.clientX, y: event.clientY };
}

export const PeriodHeader = memo(function PeriodHeader({
  period,
  highlighted,
  holidayNames,
  onOpenMenu,
  left,
  width,
  height,
}: PeriodHeaderProps) {
  const note = period.note.trim() === '' ? '' : period.note;
  const start = startWithoutYear(period.start_date);
  const optionsButton = (
    <button
      type="button"
      aria-label={texts.options(period.name)}
      className="absolute right-1 top-1 rounded-sm p-0.5 text-muted-foreground opacity-0 transition-opacity hover:bg-accent hover:text-accent-foreground focus-visible:opacity-100 focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring group-hover:opacity-100 data-[state=delayed-open]:opacity-100"
      onClick={(event) => {
        const { x, y } = pointOf(event);
        onOpenMenu(x, y, period.id);
      }}
    >
      <ChevronDown className="h-3.5 w-3.5" aria-hidden />
    </button>
  );

  return (
    <div
      role="columnheader"
      // Named without its options button, which is named on its own.
      aria-label={periodHeaderName(period.name, start, holidayNames?.length ?? 0, highlighted)}
      style={{ position: 'absolute', top: 0, left, width, height }}
      data-period-id={period.id}
      data-highlighted={highlighted || undefined}
      className={mergeClassNames(
        'group border-b bg-background text-left',
        highlighted && 'shadow-[inset_0_-2px_0_0_var(--primary)]',
      )}
      onContextMenu={(event) => {
        event.preventDefault();
        onOpenMenu(event.clientX, event.clientY, period.id);
      }}
    >
      <div
        className={mergeClassNames(
          'relative flex h-full flex-col gap-0.5 px-2 pb-1.5 pt-2 [&>span]:shrink-0',
          highlighted && 'bg-primary/5',
        )}
      >
        {note && (
          <Tooltip>
            <TooltipTrigger asChild>
              <span
                role="img"
                aria-label={texts.hasNote}
                className="absolute left-1 top-1 h-1.5 w-1.5 rounded-full bg-amber-500"
              />
            </TooltipTrigger>
            <TooltipContent className="max-w-xs whitespace-pre-wrap">{note}</TooltipContent>
          </Tooltip>
        )}
        <span className="truncate pr-4 text-sm font-medium" title={period.name}>
          {period.name}
        </span>
        <span className="text-xs text-muted-foreground">{start}</span>
        {holidayNames && (
          <Tooltip>
            <TooltipTrigger asChild>
              <span className="w-fit cursor-default text-xs text-amber-700 dark:text-amber-400">
                {texts.holidays(holidayNames.length)}
              </span>
            </TooltipTrigger>
            <TooltipContent>{holidayNames.join(', ')}</TooltipContent>
          </Tooltip>
        )}
        {note ? (
          <Tooltip>
            <TooltipTrigger asChild>{optionsButton}</TooltipTrigger>
            <TooltipContent className="max-w-xs whitespace-pre-wrap">{note}</TooltipContent>
          </Tooltip>
        ) : (
          optionsButton
        )}
      </div>
    </div>
  );
});
