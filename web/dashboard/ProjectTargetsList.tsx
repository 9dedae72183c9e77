import { mergeClassNames } from '../ui';
import { formatOneDecimal } from '../rules/capacity';
import { formatSignedOneDecimal, type ProjectTargets } from './dashboardFigures';
import { dashboardChartTexts as texts } from '../texts/dashboard';

/** Each targeted project's FTE in the current period against its target. */
export function ProjectTargetsList({ targets }: { targets: ProjectTargets }) {
  return (
    <div className="mt-4 border-t pt-4">
      <h3 className="mb-2 text-xs font-medium tracking-wider text-muted-foreground uppercase">
        {texts.targets(targets.periodName)}
      </h3>
      <ul className="space-y-1.5">
        {targets.items.map(({ project, actual, delta }) => (
          <li key={project.id} className="flex items-center gap-2 text-sm">
            <span
              className="h-2.5 w-2.5 shrink-0 rounded-full"
              style={{ backgroundColor: project.color }}
              aria-hidden
            />
            <span className="min-w-0 flex-1 truncate" title={project.name}>
              {project.name}
            </span>
            <span className="shrink-0 text-muted-foreground tabular-nums">
              {texts.targetFte(formatOneDecimal(actual), formatOneDecimal(project.target_fte ?? 0))}
            </span>
            <span
              className={mergeClassNames(
                'w-12 shrink-0 text-right font-medium tabular-nums',
                delta < 0
                  ? 'text-amber-700 dark:text-amber-400'
                  : 'text-emerald-700 dark:text-emerald-400',
              )}
            >
              {formatSignedOneDecimal(delta)}
            </span>
          </li>
        ))}
      </ul>
    </div>
  );
}
