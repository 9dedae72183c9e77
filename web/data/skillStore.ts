// Skills and skill categories, shared by all planners. Each change is stored
// first and shown after; a name another skill (or category) has, letter case
// aside, is refused before anything is written, and a failed write reports
// itself and leaves the lists as stored.
import { create } from 'zustand';
import { nameTaken } from '../rules/names';
import { errorToast, inserted, reportError, stored } from './errors';
import {
  dbAssignSkill,
  dbDeleteSkill,
  dbDeleteSkillCategory,
  dbInsertSkill,
  dbInsertSkillCategory,
  dbListSkillCategories,
  dbListSkills,
  dbRemoveSkill,
  dbRenameSkillCategory,
  dbUpdateSkill,
} from './skills';
import { defaultSkillCategory, type Skill, type SkillCategory } from '../model/types';
import { skillStoreTexts as texts } from '../texts/organisation';

export interface SkillStoreState {
  skills: Skill[];
  categories: SkillCategory[];
  loading: boolean;
  loadSkills(): Promise<void>;
  loadCategories(): Promise<void>;
  /** The new id, or null when the name is taken or the write failed (both reported). */
  createSkill(
    name: string,
    category: string,
    color: string,
    categoryId?: number | null,
  ): Promise<number | null>;
  /** Whether the change was stored; a taken name or a failed write is reported. */
  updateSkill(
    skillId: number,
    name: string,
    category: string,
    color: string,
    categoryId?: number | null,
  ): Promise<boolean>;
  deleteSkill(skillId: number): Promise<boolean>;
  assignSkill(memberId: number, skillId: number, proficiency: number): Promise<void>;
  removeSkill(memberId: number, skillId: number): Promise<void>;
  /** The new id, or null when the name is taken or the write failed (both reported). */
  createCategory(name: string): Promise<number | null>;
  /** Whether the rename was stored; a taken name or a failed write is reported. */
  updateCategory(categoryId: number, name: string): Promise<boolean>;
  deleteCategory(categoryId: number): Promise<boolean>;
}

function refuseTaken(kind: 'skill' | 'skill category', name: string): false {
  errorToast(texts.nameTaken(kind, name), {
    description: texts.nameTakenWhy,
  });
  return false;
}

export const useSkillStore = create<SkillStoreState>()((set, get) => ({
  skills: [],
  categories: [],
  loading: false,

  async loadSkills() {
    set({ loading: true });
    try {
      set({ skills: await dbListSkills() });
    } catch (error) {
      reportError(texts.loadFailed, error);
    } finally {
      set({ loading: false });
    }
  },

  async loadCategories() {
    set({ categories: await dbListSkillCategories() });
  },

  async createSkill(name, category, color, categoryId) {
    if (nameTaken(get().skills, name)) {
      refuseTaken('skill', name);
      return null;
    }
    const id = await inserted(texts.createSkillFailed, () =>
      dbInsertSkill(name, category, color, categoryId),
    );
    if (id === null) return null;
    const skill: Skill = {
      id,
      name,
      category,
      color,
      created_at: new Date().toISOString(),
      category_id: categoryId ?? null,
    };
    set((s) => ({ skills: [...s.skills, skill] }));
    return id;
  },

  async updateSkill(skillId, name, category, color, categoryId) {
    if (nameTaken(get().skills, name, skillId)) return refuseTaken('skill', name);
    const saved = await stored(texts.updateSkillFailed, () =>
      dbUpdateSkill(skillId, name, category, color, categoryId),
    );
    if (!saved) return false;
    set((s) => ({
      skills: s.skills.map((k) =>
        k.id === skillId ? { ...k, name, category, color, category_id: categoryId ?? null } : k,
      ),
    }));
    return true;
  },

  async deleteSkill(skillId) {
    if (!(await stored(texts.deleteSkillFailed, () => dbDeleteSkill(skillId)))) return false;
    set((s) => ({ skills: s.skills.filter((k) => k.id !== skillId) }));
    return true;
  },

  async assignSkill(memberId, skillId, proficiency) {
    await dbAssignSkill(memberId, skillId, proficiency);
  },

  async removeSkill(memberId, skillId) {
    await dbRemoveSkill(memberId, skillId);
  },

  async createCategory(name) {
    if (nameTaken(get().categories, name)) {
      refuseTaken('skill category', name);
      return null;
    }
    const id = await inserted(texts.createCategoryFailed, () => dbInsertSkillCategory(name));
    if (id === null) return null;
    set((s) => ({
      categories: [
        ...s.categories,
        {
          id,
          name,
          sort_order: s.categories.length,
          created_at: new Date().toISOString(),
        },
      ],
    }));
    return id;
  },

  async updateCategory(categoryId, name) {
    if (nameTaken(get().categories, name, categoryId)) return refuseTaken('skill category', name);
    const saved = await stored(texts.renameCategoryFailed, () =>
      dbRenameSkillCategory(categoryId, name),
    );
    if (!saved) return false;
    set((s) => ({
      categories: s.categories.map((c) => (c.id === categoryId ? { ...c, name } : c)),
      skills: s.skills.map((k) => (k.category_id === categoryId ? { ...k, category: name } : k)),
    }));
    return true;
  },

  async deleteCategory(categoryId) {
    const saved = await stored(texts.deleteCategoryFailed, () => dbDeleteSkillCategory(categoryId));
    if (!saved) return false;
    set((s) => ({
      categories: s.categories.filter((c) => c.id !== categoryId),
      skills: s.skills.map((k) =>
        k.category_id === categoryId
          ? { ...k, category_id: null, category: defaultSkillCategory }
          : k,
      ),
    }));
    return true;
  },
}));
