import type { ComponentProps } from 'react';
import { mergeClassNames } from './mergeClassNames';

/**
 * A card's shadow is a sharp line, never blurred: the desktop window's engine paints a blurred
 * shadow anew for every card in view whenever the page's layout moves, which on a page of many
 * cards (the teams board, the skills matrix) made each such frame cost about three times as much.
 */
const CARD_CLASS = 'rounded-lg border bg-card text-foreground shadow-[0_1px_0_0_rgb(0_0_0/0.06)]';

export function Card({ className, ...props }: ComponentProps<'div'>) {
  return <div className={mergeClassNames(CARD_CLASS, className)} {...props} />;
}

export function CardHeader({ className, ...props }: ComponentProps<'div'>) {
  return <div className={mergeClassNames('flex flex-col gap-1.5 p-6', className)} {...props} />;
}

export function CardTitle({ className, ...props }: ComponentProps<'h3'>) {
  return (
    <h3
      className={mergeClassNames('text-lg font-semibold leading-none tracking-tight', className)}
      {...props}
    />
  );
}

export function CardDescription({ className, ...props }: ComponentProps<'p'>) {
  return <p className={mergeClassNames('text-sm text-muted-foreground', className)} {...props} />;
}

export function CardContent({ className, ...props }: ComponentProps<'div'>) {
  return <div className={mergeClassNames('p-6 pt-0', className)} {...props} />;
}

export function CardFooter({ className, ...props }: ComponentProps<'div'>) {
  return <div className={mergeClassNames('flex items-center p-6 pt-0', className)} {...props} />;
}
