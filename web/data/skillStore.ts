// Skills and skill categories, shared by all planners.
import { create } from 'zustand';
import { reportError } from './errors';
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

export interface SkillStoreState {
  skills: Skill[];
  categories: SkillCategory[];
  loading: boolean;
  loadSkills(): Promise<void>;
  loadCategories(): Promise<void>;
  createSkill(
    name: string,
    category: string,
    color: string,
    categoryId?: number | null,
  ): Promise<number>;
  updateSkill(
    skillId: number,
    name: string,
    category: string,
    color: string,
    categoryId?: number | null,
  ): Promise<void>;
  deleteSkill(skillId: number): Promise<void>;
  assignSkill(memberId: number, skillId: number, proficiency: number): Promise<void>;
  removeSkill(memberId: number, skillId: number): Promise<void>;
  createCategory(name: string): Promise<number>;
  updateCategory(categoryId: number, name: string): Promise<void>;
  deleteCategory(categoryId: number): Promise<void>;
}

export const useSkillStore = create<SkillStoreState>()((set) => ({
  skills: [],
  categories: [],
  loading: false,

  async loadSkills() {
    set({ loading: true });
    try {
      set({ skills: await dbListSkills() });
    } catch (error) {
      reportError('Failed to load skills', error);
    } finally {
      set({ loading: false });
    }
  },

  async loadCategories() {
    set({ categories: await dbListSkillCategories() });
  },

  async createSkill(name, category, color, categoryId) {
    const id = await dbInsertSkill(name, category, color, categoryId);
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
    await dbUpdateSkill(skillId, name, category, color, categoryId);
    set((s) => ({
      skills: s.skills.map((k) =>
        k.id === skillId ? { ...k, name, category, color, category_id: categoryId ?? null } : k,
      ),
    }));
  },

  async deleteSkill(skillId) {
    await dbDeleteSkill(skillId);
    set((s) => ({ skills: s.skills.filter((k) => k.id !== skillId) }));
  },

  async assignSkill(memberId, skillId, proficiency) {
    await dbAssignSkill(memberId, skillId, proficiency);
  },

  async removeSkill(memberId, skillId) {
    await dbRemoveSkill(memberId, skillId);
  },

  async createCategory(name) {
    const id = await dbInsertSkillCategory(name);
    set((s) => ({
      categories: [
        ...s.categories,
        { id, name, sort_order: s.categories.length, created_at: new Date().toISOString() },
      ],
    }));
    return id;
  },

  async updateCategory(categoryId, name) {
    await dbRenameSkillCategory(categoryId, name);
    set((s) => ({
      categories: s.categories.map((c) => (c.id === categoryId ? { ...c, name } : c)),
      skills: s.skills.map((k) => (k.category_id === categoryId ? { ...k, category: name } : k)),
    }));
  },

  async deleteCategory(categoryId) {
    await dbDeleteSkillCategory(categoryId);
    set((s) => ({
      categories: s.categories.filter((c) => c.id !== categoryId),
      skills: s.skills.map((k) =>
        k.category_id === categoryId
          ? { ...k, category_id: null, category: defaultSkillCategory }
          : k,
      ),
    }));
  },
}));
