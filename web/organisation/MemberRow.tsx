import type { CSSProperties } from 'react';
import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import type { TeamMember } from '../model/types';
import { Badge, IconButton, mergeClassNames, DeleteIcon, EditIcon, GripIcon } from '../ui';
import { memberRowTexts as texts } from '../texts/organisation';

export interface MemberRowProps {
  member: TeamMember;
  onEdit: () => void;
  onDelete: () => void;
  onClick: () => void;
}

/** One member of a team card; only the grip handle starts a drag. */
export function MemberRow({ member, onEdit, onDelete, onClick }: MemberRowProps) {
  const {
    attributes,
    listeners,
    setNodeRef,
    setActivatorNodeRef,
    transform,
    transition,
    isDragging,
  } = useSortable({ id: member.id });
  const style: CSSProperties = {
    transform: CSS.Transform.toString(transform),
    transition,
  };
  return (
    <li
      ref={setNodeRef}
      style={style}
      data-member-id={member.id}
      className={mergeClassNames(
        'group relative flex items-center gap-2 rounded-md px-1 py-1.5 hover:bg-accent',
        isDragging && 'relative z-10 bg-accent shadow-sm',
      )}
    >
      <button
        ref={setActivatorNodeRef}
        type="button"
        aria-label={texts.drag(member.name)}
        className="cursor-grab rounded-sm p-1 text-muted-foreground focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
        {...attributes}
        {...listeners}
      >
        <GripIcon className="h-4 w-4" aria-hidden />
      </button>
      <button
        type="button"
        onClick={onClick}
        className="min-w-0 flex-1 rounded-sm text-left focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring"
      >
        {/* Whole names, on more lines when they need them, rather than cut. */}
        <span className="block text-sm font-medium break-words">{member.name}</span>
        {member.role !== '' && (
          <span className="block text-xs text-muted-foreground break-words">{member.role}</span>
        )}
      </button>
      {/* One width for every badge, so that they line up down the card and across cards. */}
      {member.fte < 1 && (
        <Badge variant="secondary" className="w-[4.75rem] shrink-0 justify-center tabular-nums">
          {texts.fte(member.fte)}
        </Badge>
      )}
      {/* Where the pointer can hover, the actions show over the row's right end rather than
          keep room that the name and the badge could use. */}
      <div className="reveal-on-hover flex shrink-0 gap-0.5 rounded-md bg-accent [@media(hover:hover)]:absolute [@media(hover:hover)]:right-1 [@media(hover:hover)]:top-1/2 [@media(hover:hover)]:-translate-y-1/2">
        <IconButton
          icon={EditIcon}
          label={texts.edit(member.name)}
          onClick={onEdit}
          className="h-7 w-7"
        />
        <IconButton
          icon={DeleteIcon}
          label={texts.remove(member.name)}
          onClick={onDelete}
          tone="destructive"
          className="h-7 w-7"
        />
      </div>
    </li>
  );
}
