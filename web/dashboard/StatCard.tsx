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
      <div className="mt-1 truncate text-xs text-muted-foreground" title={label}>
        {label}
      </div>
    </div>
  );
}
