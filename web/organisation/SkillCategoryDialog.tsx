import type { SkillCategory } from '../model/types';
import { NameDialog, type NameDialogProps } from './NameDialog';
import { skillCategoryDialogTexts } from '../texts/organisation';

export type SkillCategoryDialogProps = Omit<NameDialogProps, 'record'> & {
  /** The category being renamed; null for a new one. */
  category: SkillCategory | null;
};

export function SkillCategoryDialog({ category, ...props }: SkillCategoryDialogProps) {
  return (
    <NameDialog
      texts={{ ...skillCategoryDialogTexts, inputId: 'skill-category-name' }}
      record={category}
      {...props}
    />
  );
}
