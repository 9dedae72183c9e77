// The kinds of allocation categories, how each is labelled and badged, and the
// two categories whose names the planning rules look up.
import { categoryKindOf, type CategoryKind } from '../model/types';
import { categoryKindTexts } from '../texts/organisation';

export interface CategoryKindInfo {
  value: CategoryKind;
  label: string;
  hint: string;
}

export const categoryKinds: readonly CategoryKindInfo[] = [
  { value: 'delivery', ...categoryKindTexts.delivery },
  { value: 'overhead', ...categoryKindTexts.overhead },
  { value: 'absence', ...categoryKindTexts.absence },
];

export const kindBadges: Record<CategoryKind, { label: string; className: string }> = {
  delivery: {
    label: categoryKindTexts.delivery.label,
    className: 'bg-cyan-100 text-cyan-800 dark:bg-cyan-950 dark:text-cyan-300',
  },
  overhead: {
    label: categoryKindTexts.overhead.label,
    className: 'bg-slate-100 text-slate-700 dark:bg-slate-800 dark:text-slate-300',
  },
  absence: {
    label: categoryKindTexts.absence.label,
    className: 'bg-amber-100 text-amber-800 dark:bg-amber-950 dark:text-amber-300',
  },
};

/** The badge of a stored kind; an unknown kind is badged as delivery. */
export function kindBadgeOf(kind: string) {
  return kindBadges[categoryKindOf(kind)];
}

/** The hint under the kind select. */
export function kindHint(kind: CategoryKind): string {
  const info = categoryKinds.find((k) => k.value === kind) ?? categoryKinds[0];
  return categoryKindTexts.hint(info.hint);
}

/**
 * Leave receives derived leave and Project Work is what projects subdivide, so
 * their names and kinds stay as they are. Case is ignored; nothing is trimmed.
 */
export function isFixedCategory(name: string): boolean {
  const lower = name.toLowerCase();
  return lower === 'leave' || lower === 'project work';
}

export function fixedCategoryNote(name: string): string {
  return categoryKindTexts.fixedNote(name);
}
