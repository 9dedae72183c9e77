import type { Department } from '../model/types';
import { NameDialog, type NameDialogProps } from './NameDialog';
import { departmentDialogTexts } from '../texts/organisation';

export type DepartmentDialogProps = Omit<NameDialogProps, 'record'> & {
  /** The department being renamed; null for a new one. */
  department: Department | null;
};

export function DepartmentDialog({ department, ...props }: DepartmentDialogProps) {
  return (
    <NameDialog
      texts={{ ...departmentDialogTexts, inputId: 'department-name' }}
      record={department}
      {...props}
    />
  );
}
