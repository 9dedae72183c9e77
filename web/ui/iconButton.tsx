import type { ComponentType } from 'react';
import { Button } from './button';
import { mergeClassNames } from './mergeClassNames';

export type IconButtonProps = {
  icon: ComponentType<{ className?: string; 'aria-hidden'?: boolean }>;
  /** The button's accessible name: it shows only its icon. */
  label: string;
  onClick: () => void;
  /** "destructive" is red, "quiet-destructive" red only under the pointer. */
  tone?: 'destructive' | 'quiet-destructive';
  /** The button's size and place, over the kit's ghost icon button. */
  className?: string;
  iconClassName?: string;
};

/** A ghost button that shows only an icon, such as a row's or a header's edit and delete. */
export function IconButton({
  icon: Icon,
  label,
  onClick,
  tone,
  className,
  iconClassName = 'h-3.5 w-3.5',
}: IconButtonProps) {
  return (
    <Button
      variant="ghost"
      size="icon"
      className={mergeClassNames(
        className,
        tone === 'destructive' && 'text-destructive hover:text-destructive',
        tone === 'quiet-destructive' && 'text-muted-foreground hover:text-destructive',
      )}
      aria-label={label}
      onClick={onClick}
    >
      <Icon className={iconClassName} aria-hidden />
    </Button>
  );
}
