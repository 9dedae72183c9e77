import type { ComponentType } from 'react';
import { Button } from './button';

export type IconButtonProps = {
  icon: ComponentType<{ className?: string; 'aria-hidden'?: boolean }>;
  /** The button's accessible name: it shows only its icon. */
  label: string;
  onClick: () => void;
  /** The button's size and colour, over the kit's ghost icon button. */
  className?: string;
  iconClassName?: string;
};

/** A ghost button that shows only an icon, such as a row's or a header's edit and delete. */
export function IconButton({
  icon: Icon,
  label,
  onClick,
  className,
  iconClassName = 'h-3.5 w-3.5',
}: IconButtonProps) {
  return (
    <Button variant="ghost" size="icon" className={className} aria-label={label} onClick={onClick}>
      <Icon className={iconClassName} aria-hidden />
    </Button>
  );
}
