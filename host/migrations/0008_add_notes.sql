-- One note per grid cell (member and period), and a note per period.

CREATE TABLE IF NOT EXISTS cell_notes (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    member_id INTEGER NOT NULL REFERENCES team_members(id) ON DELETE CASCADE,
    period_id INTEGER NOT NULL REFERENCES periods(id) ON DELETE CASCADE,
    note TEXT NOT NULL,
    UNIQUE (member_id, period_id)
);

CREATE INDEX IF NOT EXISTS idx_cell_notes_period ON cell_notes(period_id);

ALTER TABLE periods ADD COLUMN note TEXT NOT NULL DEFAULT '';
