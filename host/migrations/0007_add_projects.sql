-- Projects per planner and the split of members' project work across them.

CREATE TABLE IF NOT EXISTS projects (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    planner_id INTEGER NOT NULL REFERENCES planners(id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    color TEXT NOT NULL DEFAULT '#6366f1',
    target_fte REAL DEFAULT NULL,
    start_date TEXT DEFAULT NULL,
    end_date TEXT DEFAULT NULL,
    sort_order INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX IF NOT EXISTS idx_projects_planner ON projects(planner_id);

CREATE TABLE IF NOT EXISTS project_allocations (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    member_id INTEGER NOT NULL REFERENCES team_members(id) ON DELETE CASCADE,
    period_id INTEGER NOT NULL REFERENCES periods(id) ON DELETE CASCADE,
    project_id INTEGER NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
    percentage REAL NOT NULL CHECK (percentage BETWEEN 0 AND 100),
    UNIQUE (member_id, period_id, project_id)
);

CREATE INDEX IF NOT EXISTS idx_project_allocations_period ON project_allocations(period_id);
CREATE INDEX IF NOT EXISTS idx_project_allocations_project ON project_allocations(project_id);
