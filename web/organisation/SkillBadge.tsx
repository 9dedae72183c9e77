import { mergeClassNames, readableTextOn } from '../ui';

export interface SkillBadgeProps {
  name: string;
  color: string;
  className?: string;
}

/** A skill as a small pill: its name on its colour, in black or white, whichever reads better. */
export function SkillBadge({ name, color, className }: SkillBadgeProps) {
  return (
    <span
      title={name}
      style={{ backgroundColor: color, color: readableTextOn(color) }}
      className={mergeClassNames(
        'inline-block max-w-full truncate rounded-full align-middle px-2 py-0.5 text-xs font-medium',
        className,
      )}
    >
      {name}
    </span>
  );
}
