import { mergeClassNames } from '../ui';

export interface StatCardProps {
  label: string;
  value: string;
  highlight?: boolean;
}

/** A bordered box: the value in large bold type above the label; emerald when highlighted. */
export function StatCard({ label, value, highlight = false }: StatCardProps) {
  return (
    <div
      className={mergeClassNames(
        'rounded-lg border bg-card p-4',
        highlight && 'border-emerald-500 bg-emerald-500/10',
      )}
    >
      <div
        className={mergeClassNames(
          'text-2xl font-bold',
          highlight && 'text-emerald-600 dark:text-emerald-400',
        )}
      >
        {value}
      </div>
      {/* Whole, over two lines if need be: five cards share a narrow window's width. */}
      <div
        data-stat-label=""
        className="mt-1 text-xs text-muted-foreground [overflow-wrap:anywhere]"
      >
        {label}
      </div>
    </div>
  );
}
