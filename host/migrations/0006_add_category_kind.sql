-- What an allocation category counts as: delivery, overhead or absence.

ALTER TABLE allocation_categories ADD COLUMN kind TEXT NOT NULL DEFAULT 'delivery';

UPDATE allocation_categories SET kind = 'absence' WHERE name = 'Leave';

UPDATE allocation_categories SET kind = 'overhead'
WHERE name IN ('BAU', 'Sprint Ceremonies', 'Training', 'Other');
