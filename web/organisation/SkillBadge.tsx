import { mergeClassNames } from '../ui';

export interface SkillBadgeProps {
  name: string;
  color: string;
  className?: string;
}

/** A skill as a small pill: its name in white on its colour. */
export function SkillBadge({ name, color, className }: SkillBadgeProps) {
  return (
    <span
      title={name}
      style={{ backgroundColor: color }}
      className={mergeClassNames(
        'inline-block max-w-full truncate rounded-full align-middle px-2 py-0.5 text-xs font-medium text-white',
        className,
      )}
    >
      {name}
    </span>
  );
}
