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

export type DepartmentDialogProps = NameDialogProps;

export function DepartmentDialog(props: DepartmentDialogProps) {
  return <NameDialog texts={departmentTexts} {...props} />;
}
