import { memo, useState, type ChangeEvent, type ClipboardEvent } from 'react';
import { errorToast } from '../data/errors';
import { Input } from '../ui';
import type { AllocationCategory } from '../model/types';
import { formatPercent } from '../rules/percent';
import { percentInputTexts } from '../texts/grid';

/**
 * A typed percentage: its digits and first decimal separator (a point or a
 * comma) as kept in the field, and the number they read as, limited to 0..100.
 */
export function percentOfText(text: string): { kept: string; value: number; over: boolean } {
  let kept = '';
  let separator = false;
  for (const ch of text) {
    if (ch >= '0' && ch <= '9') kept += ch;
    else if ((ch === '.' || ch === ',') && !separator) {
      separator = true;
      kept += ch;
    }
  }
  const read = Number(kept.replace(',', '.'));
  const number = Number.isFinite(read) ? read : 0;
  return { kept, value: Math.min(100, number), over: number > 100 };
}

/**
 * Whether pasted text is one number: digits with at most one decimal separator, allowing
 * blanks around it and a "%" after it. Tabs, inner blanks, thousands separators or a second
 * separator ("12\t30", "3 000", "1,234.5", "12.5.3") would read as a number nobody wrote.
 */
export function isOnePercentText(text: string): boolean {
  return /^\s*(?:\d+(?:[.,]\d*)?|[.,]\d+)\s*%?\s*$/.test(text);
}

export const REFUSED_PASTE_TITLE = percentInputTexts.refusedPaste;

function refuseOtherPastes(event: ClipboardEvent<HTMLInputElement>): void {
  const pasted = event.clipboardData.getData('text/plain');
  if (pasted.trim() === '' || isOnePercentText(pasted)) return;
  event.preventDefault();
  // One toast, however many pastes are refused in a row.
  errorToast(REFUSED_PASTE_TITLE, {
    id: 'refused-paste',
    description: percentInputTexts.refusedPasteWhy,
  });
}

function shown(value: number): string {
  return value > 0 ? formatPercent(value) : '';
}

/** Typed text that reads as the stored value, without its leading zeros ("007" → "7"). */
function tidied(kept: string): string {
  const [whole, ...fraction] = kept.split(/(?=[.,])/);
  const digits = whole.replace(/^0+(?=\d)/, '');
  return fraction.length ? (digits === '' ? '0' : digits) + fraction.join('') : digits;
}

export interface ProjectPercentInputProps {
  value: number;
  onChange: (value: number) => void;
  /** The field's accessible name. */
  label: string;
}

/**
 * A percentage field: keeps digits and one decimal separator, refuses a paste
 * that is not one number, hands on every change at once, and shows the stored value whenever that changes (so "150"
 * becomes "100"). Text that already reads as the stored value stays as typed,
 * so "12." waits for its next digit instead of turning into "12".
 */
export function ProjectPercentInput({ value, onChange, label }: ProjectPercentInputProps) {
  const [text, setText] = useState(() => shown(value));
  const [stored, setStored] = useState(value);
  if (stored !== value) {
    setStored(value);
    setText(percentOfText(text).value === value ? tidied(text) : shown(value));
  }

  const change = (event: ChangeEvent<HTMLInputElement>) => {
    const { kept, value: next, over } = percentOfText(event.target.value);
    // More than 100 is shown as the 100 that is stored, even when 100 was stored already.
    setText(over ? '100' : kept);
    onChange(next);
  };

  return (
    <Input
      type="text"
      inputMode="decimal"
      pattern="[0-9]*[.,]?[0-9]*"
      aria-label={label}
      className="h-7 w-16 px-2 text-right"
      value={text}
      onChange={change}
      onPaste={refuseOtherPastes}
      onBlur={() => setText(shown(percentOfText(text).value))}
    />
  );
}

export interface PercentRowProps {
  /** The square's colour. */
  color: string;
  name: string;
  /** The name's tooltip, for names that may be cut short. */
  title?: string;
  value: number;
  onChange: (value: number) => void;
}

/** A coloured square, a name, the percentage field named by it, and "%". */
export function PercentRow({ color, name, title, value, onChange }: PercentRowProps) {
  return (
    <div className="flex items-center gap-2">
      <span
        aria-hidden
        className="h-3 w-3 shrink-0 rounded-sm"
        style={{ backgroundColor: color }}
      />
      <span className="min-w-0 flex-1 truncate text-sm" title={title}>
        {name}
      </span>
      <ProjectPercentInput value={value} onChange={onChange} label={name} />
      <span className="text-sm text-muted-foreground">%</span>
    </div>
  );
}

export interface CategoryPercentInputProps {
  category: AllocationCategory;
  value: number;
  onChange: (value: number) => void;
}

export const CategoryPercentInput = memo(function CategoryPercentInput({
  category,
  value,
  onChange,
}: CategoryPercentInputProps) {
  return (
    <PercentRow color={category.color} name={category.name} value={value} onChange={onChange} />
  );
});
