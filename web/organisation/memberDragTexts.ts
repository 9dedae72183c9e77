// What a screen reader hears while members of a team are put in order by dragging: the members
// by name, not the drag library's "Draggable item 12 … droppable area 14".
import type { Announcements, ScreenReaderInstructions } from '@dnd-kit/core';

interface Named {
  id: number;
  name: string;
}

export const memberDragInstructions: ScreenReaderInstructions = {
  draggable:
    'To pick up a member, press Space or Enter. While dragging, use the arrow keys to move the member. Press Space or Enter again to drop the member in its new place, or press Escape to cancel.',
};

/** The announcements for the members of one team. */
export function memberDragAnnouncements(members: readonly Named[]): Announcements {
  const nameOf = (id: number | string) =>
    members.find((member) => member.id === Number(id))?.name ?? 'The member';
  const place = (id: number | string) => {
    const index = members.findIndex((member) => member.id === Number(id));
    return `position ${index + 1} of ${members.length}`;
  };
  // Over its own place at the start of a drag says nothing; coming back to it does.
  let moved = false;
  return {
    onDragStart: ({ active }) => {
      moved = false;
      return `Picked up ${nameOf(active.id)}, at ${place(active.id)}.`;
    },
    onDragOver: ({ active, over }) => {
      if (over?.id === active.id && !moved) return undefined;
      moved = true;
      if (!over) return `${nameOf(active.id)} is no longer over a member.`;
      if (over.id === active.id) return `${nameOf(active.id)} is back at ${place(over.id)}.`;
      return `${nameOf(active.id)} was moved to ${place(over.id)}, over ${nameOf(over.id)}.`;
    },
    onDragEnd: ({ active, over }) =>
      over
        ? `${nameOf(active.id)} was dropped at ${place(over.id)}.`
        : `${nameOf(active.id)} was dropped in its place.`,
    onDragCancel: ({ active }) =>
      `Moving was cancelled. ${nameOf(active.id)} was dropped in its place.`,
  };
}
