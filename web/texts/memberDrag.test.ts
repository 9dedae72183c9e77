import type { Active, Over } from '@dnd-kit/core';
import { describe, expect, it } from 'vitest';
import { memberDragAnnouncements } from './organisation';

const members = [
  { id: 7, name: 'Ada' },
  { id: 9, name: 'Ωμέγα Ανάπτυξη' },
  { id: 4, name: '研究開発' },
];
// The table below is one drag, in order: picked up, moved, back, dropped.
const texts = memberDragAnnouncements(members);
const active = (id: number) => ({ id }) as Active;
const over = (id: number) => ({ id }) as Over;

describe('memberDragAnnouncements', () => {
  it('says nothing while a member picked up is still over its own place', () => {
    const fresh = memberDragAnnouncements(members);
    fresh.onDragStart({ active: active(7) });
    expect(fresh.onDragOver({ active: active(7), over: over(7) })).toBeUndefined();
  });

  it.each([
    [
      'pick up',
      texts.onDragStart({ active: active(9) }),
      'Picked up Ωμέγα Ανάπτυξη, at position 2 of 3.',
    ],
    [
      'move over another',
      texts.onDragOver({ active: active(7), over: over(4) }),
      'Ada was moved to position 3 of 3, over 研究開発.',
    ],
    [
      'back over itself',
      texts.onDragOver({ active: active(7), over: over(7) }),
      'Ada is back at position 1 of 3.',
    ],
    [
      'over nothing',
      texts.onDragOver({ active: active(7), over: null }),
      'Ada is no longer over a member.',
    ],
    [
      'drop',
      texts.onDragEnd({ active: active(4), over: over(7) }),
      '研究開発 was dropped at position 1 of 3.',
    ],
    [
      'drop outside',
      texts.onDragEnd({ active: active(4), over: null }),
      '研究開発 was dropped in its place.',
    ],
    [
      'cancel',
      texts.onDragCancel({ active: active(7), over: over(4) }),
      'Moving was cancelled. Ada was dropped in its place.',
    ],
  ])('%s', (_case, text, expected) => {
    expect(text).toBe(expected);
  });
});
