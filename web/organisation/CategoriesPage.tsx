import { useEffect, useState, type ReactNode } from 'react';
import { Award, FolderOpen, Layers, Lock, Plus } from 'lucide-react';
import { useAllocationStore } from '../data/allocationStore';
import { dbCountCategoryAllocations } from '../data/categories';
import { usePlannerStore } from '../data/plannerStore';
import { useSkillStore } from '../data/skillStore';
import {
  defaultSkillCategory,
  type AllocationCategory,
  type Skill,
  type SkillCategory,
} from '../model/types';
import {
  Button,
  Card,
  ConfirmDialog,
  EmptyState,
  IconButton,
  mergeClassNames,
  DeleteIcon,
  EditIcon,
} from '../ui';
import { AllocationCategoryDialog } from './AllocationCategoryDialog';
import { skillCards, skillCount } from './categoriesPageModel';
import { isFixedCategory, kindBadgeOf } from './categoryKinds';
import { SkillBadge } from './SkillBadge';
import { SkillCategoryDialog } from './SkillCategoryDialog';
import { SkillDialog } from './SkillDialog';
import {
  allocationCategoryDeleteDescription,
  categoriesPageTexts as texts,
  skillCategoryDeleteDescription,
  skillDeleteDescription,
} from '../texts/organisation';

/** Allocation categories, skill categories and skills: the lists every planner shares. */
export function CategoriesPage() {
  useEffect(() => {
    const store = useSkillStore.getState();
    void store.loadSkills();
    void store.loadCategories();
  }, []);
  return (
    <div className="space-y-10 p-6">
      <h1 className="sr-only">{texts.heading}</h1>
      <AllocationCategoriesSection />
      <SkillCategoriesSection />
      <SkillsSection />
    </div>
  );
}

function SectionHeader({
  id,
  icon,
  title,
  description,
  actionLabel,
  onAction,
}: {
  id: string;
  icon?: ReactNode;
  title: string;
  description?: string;
  actionLabel: string;
  onAction: () => void;
}) {
  return (
    <div className="mb-4 flex items-start justify-between gap-4">
      <div className="min-w-0">
        <h2 id={id} className="flex items-center gap-2 text-lg font-semibold">
          {icon}
          {title}
        </h2>
        {description && <p className="mt-1 text-sm text-muted-foreground">{description}</p>}
      </div>
      <Button size="sm" className="shrink-0" onClick={onAction}>
        <Plus className="mr-1 h-4 w-4" aria-hidden />
        {actionLabel}
      </Button>
    </div>
  );
}

function AllocationCategoriesSection() {
  const categories = useAllocationStore((s) => s.categories);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [editing, setEditing] = useState<AllocationCategory | null>(null);
  const [deleting, setDeleting] = useState<{ category: AllocationCategory; count: number } | null>(
    null,
  );

  const openDialog = (category: AllocationCategory | null) => {
    setEditing(category);
    setDialogOpen(true);
  };
  const askDelete = (category: AllocationCategory) => {
    // a failed count shows no confirmation: the failure goes to the page's handler
    void dbCountCategoryAllocations(category.id).then((count) => setDeleting({ category, count }));
  };

  return (
    <section aria-labelledby="allocation-categories-heading">
      <SectionHeader
        id="allocation-categories-heading"
        icon={<Layers className="h-5 w-5" aria-hidden />}
        title={texts.allocationTitle}
        description={texts.allocationDescription}
        actionLabel={texts.addCategory}
        onAction={() => openDialog(null)}
      />
      <ul className="divide-y rounded-lg border">
        {categories.map((category) => {
          const fixed = isFixedCategory(category.name);
          const badge = kindBadgeOf(category.kind);
          return (
            <li
              key={category.id}
              data-category-id={category.id}
              className="group flex items-center gap-3 px-4 py-2"
            >
              <span
                className="h-3 w-3 shrink-0 rounded-sm"
                style={{ backgroundColor: category.color }}
                aria-hidden
              />
              <span className="min-w-0 truncate text-sm font-medium" title={category.name}>
                {category.name}
              </span>
              {fixed && (
                <Lock
                  role="img"
                  aria-label={texts.fixed}
                  className="h-3.5 w-3.5 shrink-0 text-muted-foreground"
                />
              )}
              <span
                className={mergeClassNames(
                  'shrink-0 rounded-full px-2 py-0.5 text-xs font-medium',
                  badge.className,
                )}
              >
                {badge.label}
              </span>
              <div className="reveal-on-hover ml-auto flex shrink-0 gap-0.5">
                <IconButton
                  icon={EditIcon}
                  label={texts.edit(category.name)}
                  onClick={() => openDialog(category)}
                  className="h-7 w-7"
                />
                {!fixed && (
                  <IconButton
                    icon={DeleteIcon}
                    label={texts.delete(category.name)}
                    tone="quiet-destructive"
                    onClick={() => askDelete(category)}
                    className="h-7 w-7"
                  />
                )}
              </div>
            </li>
          );
        })}
      </ul>
      <AllocationCategoryDialog
        open={dialogOpen}
        onOpenChange={setDialogOpen}
        category={editing}
        onSave={(name, color, kind) => {
          const store = useAllocationStore.getState();
          return editing
            ? store.updateCategory(editing.id, name, color, kind)
            : store.createCategory(name, color, kind);
        }}
      />
      <ConfirmDialog
        open={deleting !== null}
        onOpenChange={(open) => !open && setDeleting(null)}
        title={texts.deleteAllocationTitle}
        description={
          deleting
            ? allocationCategoryDeleteDescription(deleting.category.name, deleting.count)
            : ''
        }
        confirmLabel={texts.deleteConfirm}
        variant="destructive"
        onConfirm={() => {
          if (!deleting) return;
          const plannerId = usePlannerStore.getState().activePlannerId;
          void useAllocationStore.getState().deleteCategory(deleting.category.id, plannerId);
        }}
      />
    </section>
  );
}

function SkillCategoriesSection() {
  const categories = useSkillStore((s) => s.categories);
  const skills = useSkillStore((s) => s.skills);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [editing, setEditing] = useState<SkillCategory | null>(null);
  const [deleting, setDeleting] = useState<SkillCategory | null>(null);

  const openDialog = (category: SkillCategory | null) => {
    setEditing(category);
    setDialogOpen(true);
  };

  return (
    <section aria-labelledby="skill-categories-heading">
      <SectionHeader
        id="skill-categories-heading"
        title={texts.skillCategoriesTitle}
        description={texts.skillCategoriesDescription}
        actionLabel={texts.addCategory}
        onAction={() => openDialog(null)}
      />
      {categories.length === 0 ? (
        <EmptyState
          icon={FolderOpen}
          title={texts.noCategoriesTitle}
          description={texts.noCategoriesDescription}
          actionLabel={texts.addCategory}
          onAction={() => openDialog(null)}
        />
      ) : (
        <ul className="flex flex-wrap gap-2">
          {categories.map((category) => (
            <li
              key={category.id}
              data-skill-category-id={category.id}
              className="group flex h-8 min-w-0 max-w-full items-center gap-1 rounded-full border pl-3 pr-2 text-sm"
            >
              <span className="min-w-0 truncate font-medium" title={category.name}>
                {category.name}
              </span>
              <span className="shrink-0 text-muted-foreground">
                ({skillCount(skills, category)})
              </span>
              {/* on devices that hover, the buttons take no room until the chip is hovered or focused */}
              <div className="reveal-on-hover flex shrink-0 gap-0.5 overflow-hidden [@media(hover:hover)]:max-w-0 group-hover:max-w-16 focus-within:max-w-16">
                <IconButton
                  icon={EditIcon}
                  label={texts.edit(category.name)}
                  onClick={() => openDialog(category)}
                  className="h-7 w-7"
                  iconClassName="h-3 w-3"
                />
                <IconButton
                  icon={DeleteIcon}
                  label={texts.delete(category.name)}
                  tone="destructive"
                  onClick={() => setDeleting(category)}
                  className="h-7 w-7"
                  iconClassName="h-3 w-3"
                />
              </div>
            </li>
          ))}
        </ul>
      )}
      <SkillCategoryDialog
        open={dialogOpen}
        onOpenChange={setDialogOpen}
        category={editing}
        onSave={async (name) => {
          const store = useSkillStore.getState();
          const saved = editing
            ? await store.updateCategory(editing.id, name)
            : (await store.createCategory(name)) !== null;
          // A refused or failed save keeps the dialog open on the record; a stored one forgets
          // it, unless another one was opened for editing meanwhile.
          if (saved) setEditing((now) => (now === editing ? null : now));
          return saved;
        }}
      />
      <ConfirmDialog
        open={deleting !== null}
        onOpenChange={(open) => !open && setDeleting(null)}
        title={texts.deleteSkillCategoryTitle}
        description={deleting ? skillCategoryDeleteDescription(deleting.name) : ''}
        confirmLabel={texts.deleteConfirm}
        variant="destructive"
        onConfirm={() => deleting && void useSkillStore.getState().deleteCategory(deleting.id)}
      />
    </section>
  );
}

function SkillsSection() {
  const categories = useSkillStore((s) => s.categories);
  const skills = useSkillStore((s) => s.skills);
  const [dialogOpen, setDialogOpen] = useState(false);
  const [editing, setEditing] = useState<Skill | null>(null);
  const [deleting, setDeleting] = useState<Skill | null>(null);
  const cards = skillCards(skills, categories);

  const openDialog = (skill: Skill | null) => {
    setEditing(skill);
    setDialogOpen(true);
  };

  return (
    <section aria-labelledby="skills-heading">
      <SectionHeader
        id="skills-heading"
        title={texts.skillsTitle}
        actionLabel={texts.addSkill}
        onAction={() => openDialog(null)}
      />
      {skills.length === 0 ? (
        <EmptyState
          icon={Award}
          title={texts.noSkillsTitle}
          description={texts.noSkillsDescription}
          actionLabel={texts.addFirstSkill}
          onAction={() => openDialog(null)}
        />
      ) : (
        <div className="grid grid-cols-1 gap-4 sm:grid-cols-2 lg:grid-cols-3">
          {cards.map(({ category, skills: cardSkills }) => {
            const title = category?.name ?? defaultSkillCategory;
            return (
              <Card
                key={category?.id ?? 'uncategorised'}
                role="group"
                aria-label={title}
                className={mergeClassNames('min-w-0 p-4', category === null && 'border-dashed')}
              >
                <h3 className="mb-3 truncate text-sm font-semibold" title={title}>
                  {title}
                </h3>
                <ul className="space-y-1">
                  {cardSkills.map((skill) => (
                    <li
                      key={skill.id}
                      data-skill-id={skill.id}
                      className="group flex items-center justify-between gap-2"
                    >
                      <SkillBadge name={skill.name} color={skill.color} className="min-w-0" />
                      <div className="reveal-on-hover flex shrink-0 gap-0.5">
                        <IconButton
                          icon={EditIcon}
                          label={texts.edit(skill.name)}
                          onClick={() => openDialog(skill)}
                          className="h-7 w-7"
                        />
                        <IconButton
                          icon={DeleteIcon}
                          label={texts.delete(skill.name)}
                          tone="destructive"
                          onClick={() => setDeleting(skill)}
                          className="h-7 w-7"
                        />
                      </div>
                    </li>
                  ))}
                </ul>
              </Card>
            );
          })}
        </div>
      )}
      <SkillDialog
        open={dialogOpen}
        onOpenChange={setDialogOpen}
        skill={editing}
        onSave={async (name, categoryId, category, color) => {
          const store = useSkillStore.getState();
          const saved = editing
            ? await store.updateSkill(editing.id, name, category, color, categoryId)
            : (await store.createSkill(name, category, color, categoryId)) !== null;
          if (saved) setEditing((now) => (now === editing ? null : now));
          return saved;
        }}
      />
      <ConfirmDialog
        open={deleting !== null}
        onOpenChange={(open) => !open && setDeleting(null)}
        title={texts.deleteSkillTitle}
        description={deleting ? skillDeleteDescription(deleting.name) : ''}
        confirmLabel={texts.deleteConfirm}
        variant="destructive"
        onConfirm={() => deleting && void useSkillStore.getState().deleteSkill(deleting.id)}
      />
    </section>
  );
}
