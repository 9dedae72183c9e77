-- Auto-fill of new periods: a default per planner, an override per member
-- (-1 follows the planner, 0 off, 1 on).

ALTER TABLE planners ADD COLUMN auto_fill_default INTEGER NOT NULL DEFAULT 1;

ALTER TABLE team_members ADD COLUMN auto_fill_periods INTEGER NOT NULL DEFAULT -1;
