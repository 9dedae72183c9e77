import '@testing-library/jest-dom/vitest';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { colorPalette } from '../model/colorPalette';
import { ColorSwatches } from './colorSwatches';
import { DropdownMenuItem } from './dropdownMenu';
import { PointerMenu } from './pointerMenu';
import { LightSlider, Slider } from './slider';
import { Tooltip, TooltipContent, TooltipTrigger } from './tooltip';

afterEach(cleanup);

describe('ColorSwatches', () => {
  it('marks the chosen colour, reports a click, and marks none for a colour outside the palette', async () => {
    const onValueChange = vi.fn();
    const { rerender } = render(<ColorSwatches value="#6366F1" onValueChange={onValueChange} />);
    const pressed = () => screen.getAllByRole('button', { pressed: true });
    expect(pressed().map((b) => b.getAttribute('aria-label'))).toEqual(['Indigo']);
    await userEvent.click(screen.getByRole('button', { name: 'Emerald' }));
    expect(onValueChange).toHaveBeenCalledWith('#10b981');
    rerender(<ColorSwatches value="#123456" onValueChange={onValueChange} />);
    expect(screen.queryAllByRole('button', { pressed: true })).toEqual([]);
    expect(screen.getAllByRole('button')).toHaveLength(10);
  });

  it('names every palette colour by a word of its own, and a colour outside it by its code', () => {
    render(
      <ColorSwatches value="" onValueChange={vi.fn()} colors={[...colorPalette, '#123456']} />,
    );
    const names = screen.getAllByRole('button').map((b) => b.getAttribute('aria-label'));
    expect(new Set(names).size).toBe(colorPalette.length + 1);
    expect(names.slice(0, 3)).toEqual(['Indigo', 'Violet', 'Pink']);
    expect(names.at(-1)).toBe('#123456');
    expect(names.some((name) => name?.startsWith('Color'))).toBe(false);
  });
});

describe('Slider', () => {
  it('names its thumb, words its value and moves one step per arrow key', async () => {
    function Proficiency() {
      const [value, setValue] = useState([2]);
      return (
        <Slider
          min={0}
          max={5}
          step={1}
          value={value}
          onValueChange={setValue}
          aria-label="Proficiency"
          valueText={(level) => `level ${level}`}
        />
      );
    }
    render(<Proficiency />);
    const thumb = screen.getByRole('slider', { name: 'Proficiency' });
    expect(thumb).toHaveAttribute('aria-valuenow', '2');
    expect(thumb).toHaveAttribute('aria-valuetext', 'level 2');
    thumb.focus();
    await userEvent.keyboard('{ArrowRight}');
    expect(thumb).toHaveAttribute('aria-valuenow', '3');
    expect(thumb).toHaveAttribute('aria-valuetext', 'level 3');
  });
});

describe('LightSlider', () => {
  function Proficiency({ start, onChange }: { start: number; onChange: (v: number) => void }) {
    const [value, setValue] = useState(start);
    return (
      <LightSlider
        min={0}
        max={5}
        value={value}
        onValueChange={(next) => {
          onChange(next);
          setValue(next);
        }}
        aria-label="Proficiency"
        valueText={(level) => `level ${level}`}
      />
    );
  }

  it.each([
    ['{ArrowRight}', 2, 3],
    ['{ArrowUp}', 2, 3],
    ['{ArrowLeft}', 2, 1],
    ['{ArrowDown}', 2, 1],
    ['{PageUp}', 2, 5],
    ['{Shift>}{ArrowLeft}{/Shift}', 2, 0],
    ['{Home}', 2, 0],
    ['{End}', 2, 5],
    ['{ArrowRight}', 5, undefined],
    ['{Home}', 0, undefined],
    ['{Enter}', 2, undefined],
  ])('%s from %i reports %s', async (keys, start, reported) => {
    const onChange = vi.fn();
    render(<Proficiency start={start} onChange={onChange} />);
    const thumb = screen.getByRole('slider', { name: 'Proficiency' });
    expect(thumb).toHaveAttribute('aria-valuemin', '0');
    expect(thumb).toHaveAttribute('aria-valuemax', '5');
    thumb.focus();
    await userEvent.keyboard(keys);
    expect(onChange.mock.calls).toEqual(reported === undefined ? [] : [[reported]]);
    const shown = reported ?? start;
    expect(thumb).toHaveAttribute('aria-valuenow', String(shown));
    expect(thumb).toHaveAttribute('aria-valuetext', `level ${shown}`);
    expect(thumb).toHaveFocus();
  });

  it('keeps the thumb inside the track at both ends and fills the track up to it', () => {
    const { rerender } = render(
      <LightSlider min={0} max={5} value={0} onValueChange={() => undefined} />,
    );
    const thumb = screen.getByRole('slider');
    const range = thumb.previousElementSibling!.firstElementChild as HTMLElement;
    expect(thumb.style.left).toBe('calc(0% + 0.625rem)');
    expect(range.style.right).toBe('100%');
    rerender(<LightSlider min={0} max={5} value={5} onValueChange={() => undefined} />);
    expect(thumb.style.left).toBe('calc(100% + -0.625rem)');
    expect(range.style.right).toBe('0%');
  });
});

describe('Tooltip', () => {
  it('works without a provider above it', async () => {
    render(
      <Tooltip delayDuration={0}>
        <TooltipTrigger>Add period</TooltipTrigger>
        <TooltipContent>Adds a column</TooltipContent>
      </Tooltip>,
    );
    await userEvent.hover(screen.getByText('Add period'));
    expect(await screen.findByRole('tooltip')).toHaveTextContent('Adds a column');
  });
});

describe('PointerMenu', () => {
  it('opens at its point, runs the chosen item, and asks to close on Escape', async () => {
    const onClose = vi.fn();
    const onSelect = vi.fn();
    const { rerender } = render(
      <PointerMenu at={null} onClose={onClose}>
        <DropdownMenuItem onSelect={onSelect}>Copy</DropdownMenuItem>
      </PointerMenu>,
    );
    expect(screen.queryByRole('menu')).toBeNull();
    rerender(
      <PointerMenu at={{ left: 120, top: 40 }} onClose={onClose}>
        <DropdownMenuItem onSelect={onSelect}>Copy</DropdownMenuItem>
      </PointerMenu>,
    );
    const menu = await screen.findByRole('menu');
    const anchor = document.querySelector<HTMLElement>('span[aria-hidden].fixed');
    expect(anchor?.style.left).toBe('120px');
    expect(anchor?.style.top).toBe('40px');
    await userEvent.keyboard('{Escape}');
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(menu).toBeInTheDocument();
    await userEvent.click(screen.getByRole('menuitem', { name: 'Copy' }));
    expect(onSelect).toHaveBeenCalledTimes(1);
  });
});
