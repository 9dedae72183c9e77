import { useState, type ChangeEvent } from 'react';
import { Input } from '../ui';
import type { AllocationCategory } from '../data/types';
import { formatPercent } from './format';

/** The digits of a typed text read as a whole number, limited to 0..100. */
export function percentOfText(text: string): { digits: string; value: number } {
  const digits = text.replace(/[^0-9]/g, '');
  const value = digits === '' ? 0 : Math.min(100, Number.parseInt(digits, 10));
  return { digits, value };
}

function shown(value: number): string {
  return value > 0 ? formatPercent(value) : '';
}

export interface ProjectPercentInputProps {
  value: number;
  onChange: (value: number) => void;
  /** The field's accessible name. */
  label: string;
}

/**
 * A percentage field: keeps only digits, hands on every change at once, and
 * shows the stored value whenever that changes (so "150" becomes "100").
 */
export function ProjectPercentInput({ value, onChange, label }: ProjectPercentInputProps) {
  const [text, setText] = useState(() => shown(value));
  const [stored, setStored] = useState(value);
  if (stored !== value) {
    setStored(value);
    setText(shown(value));
  }

  const change = (event: ChangeEvent<HTMLInputElement>) => {
    const { digits, value: next } = percentOfText(event.target.value);
    // More than 100 is shown as the 100 that is stored, even when 100 was stored already.
    setText(next === 100 && digits !== '100' ? '100' : digits);
    onChange(next);
  };

  return (
    <Input
      type="text"
      inputMode="numeric"
      pattern="[0-9]*"
      aria-label={label}
      className="h-7 w-16 px-2 text-right"
      value={text}
      onChange={change}
      onBlur={() =>
        // A stored fraction (from a planner file) shows as it is; its "." is no typed letter.
        setText(text === shown(value) ? text : shown(percentOfText(text).value))
      }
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

export function CategoryPercentInput({ category, value, onChange }: CategoryPercentInputProps) {
  return (
    <PercentRow color={category.color} name={category.name} value={value} onChange={onChange} />
  );
}
