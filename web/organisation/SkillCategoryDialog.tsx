import type { SkillCategory } from '../model/types';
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

export type SkillCategoryDialogProps = Omit<NameDialogProps, 'record'> & {
  /** The category being renamed; null for a new one. */
  category: SkillCategory | null;
};

export function SkillCategoryDialog({ category, ...props }: SkillCategoryDialogProps) {
  return <NameDialog texts={skillCategoryTexts} record={category} {...props} />;
}
