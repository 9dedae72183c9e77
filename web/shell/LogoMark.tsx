// The product's mark: three rounded bars rising left to right, each with a dot
// above it. The ink bar takes the current text colour so the mark follows the
// theme; web/public/logo.svg and icons/icon.svg draw the same geometry.
export interface LogoMarkProps {
  /** Width and height in pixels. */
  size?: number;
  className?: string;
}

export const LOGO_CYAN = '#0891b2';
export const LOGO_AMBER = '#f59e0b';

export function LogoMark({ size = 32, className }: LogoMarkProps) {
  return (
    <svg
      xmlns="http://www.w3.org/2000/svg"
      viewBox="0 0 96 96"
      width={size}
      height={size}
      aria-hidden="true"
      focusable="false"
      className={className}
    >
      <rect x={12} y={58} width={16} height={30} rx={8} fill="currentColor" />
      <circle cx={20} cy={44} r={8} fill="currentColor" />
      <rect x={40} y={44} width={16} height={44} rx={8} fill={LOGO_CYAN} />
      <circle cx={48} cy={30} r={8} fill={LOGO_CYAN} />
      <rect x={68} y={30} width={16} height={58} rx={8} fill={LOGO_AMBER} />
      <circle cx={76} cy={16} r={8} fill={LOGO_AMBER} />
    </svg>
  );
}
