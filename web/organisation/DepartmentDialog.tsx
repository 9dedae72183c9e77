import type { Department } from '../model/types';
import { NameDialog, type NameDialogProps, type NameDialogTexts } from './NameDialog';

const departmentTexts: NameDialogTexts = {
  newTitle: 'New Department',
  editTitle: 'Rename Department',
  newDescription: 'Create a new department.',
  editDescription: 'Enter a new name for this department.',
  label: 'Department Name',
  placeholder: 'e.g. Engineering',
  inputId: 'department-name',
};

export type DepartmentDialogProps = Omit<NameDialogProps, 'record'> & {
  /** The department being renamed; null for a new one. */
  department: Department | null;
};

export function DepartmentDialog({ department, ...props }: DepartmentDialogProps) {
  return <NameDialog texts={departmentTexts} record={department} {...props} />;
}
