// The kinds of time off a member can have recorded, in the order the dialogs
// offer them. The absences page and the member sheet both show these labels.
import type { TimeOffType } from './types';

export const timeOffTypes: readonly { value: TimeOffType; label: string }[] = [
  { value: 'holiday', label: 'Holiday' },
  { value: 'sick', label: 'Sick' },
  { value: 'parental', label: 'Parental' },
  { value: 'other', label: 'Other' },
];

/** The label of a stored type; a value outside the list shows as stored. */
export function timeOffTypeLabel(type: string): string {
  return timeOffTypes.find((t) => t.value === type)?.label ?? type;
}
