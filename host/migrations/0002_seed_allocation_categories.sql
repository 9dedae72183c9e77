-- The built-in allocation categories and the initial settings.

INSERT OR IGNORE INTO allocation_categories (name, color, is_default, sort_order) VALUES
    ('BAU', '#6366f1', 1, 0),
    ('Sprint Ceremonies', '#8b5cf6', 1, 1),
    ('Project Work', '#06b6d4', 1, 2),
    ('R&D', '#10b981', 1, 3),
    ('Leave', '#f59e0b', 1, 4),
    ('Training', '#ec4899', 1, 5),
    ('Other', '#64748b', 1, 6);

INSERT OR IGNORE INTO app_settings (key, value) VALUES
    ('theme', 'system'),
    ('default_view', 'sprint'),
    ('date_format', 'yyyy-MM-dd');
