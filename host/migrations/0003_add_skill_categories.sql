-- Skill categories become rows of their own; skills refer to them by id.

CREATE TABLE IF NOT EXISTS skill_categories (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE,
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

-- Each distinct category text becomes a category; the first (lowest)
-- position of a name is the one kept.
INSERT OR IGNORE INTO skill_categories (name, sort_order)
SELECT category, ROW_NUMBER() OVER (ORDER BY category) - 1 AS position
FROM skills
WHERE category != ''
ORDER BY position;

INSERT OR IGNORE INTO skill_categories (name, sort_order) VALUES ('General', 999);

-- A plain id: deleting a category must not delete its skills.
ALTER TABLE skills ADD COLUMN category_id INTEGER;

UPDATE skills SET category_id = (
    SELECT sc.id FROM skill_categories sc WHERE sc.name = skills.category
);
