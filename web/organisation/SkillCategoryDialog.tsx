import { NameDialog, type NameDialogProps, type NameDialogTexts } from './NameDialog';

const skillCategoryTexts: NameDialogTexts = {
  newTitle: 'New Category',
  editTitle: 'Edit Category',
  newDescription: 'Create a new skill category.',
  editDescription: 'Update category name.',
  label: 'Category Name',
  placeholder: 'e.g. Frontend Development, DevOps',
  inputId: 'skill-category-name',
};

export type SkillCategoryDialogProps = NameDialogProps;

export function SkillCategoryDialog(props: SkillCategoryDialogProps) {
  return <NameDialog texts={skillCategoryTexts} {...props} />;
}
