import '@testing-library/jest-dom/vitest';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { colorPalette } from './colorPalette';
import { ColorSwatches } from './colorSwatches';
import { Slider } from './slider';
import { Tooltip, TooltipContent, TooltipTrigger } from './tooltip';

afterEach(cleanup);

describe('ColorSwatches', () => {
  it('marks the chosen colour, reports a click, and marks none for a colour outside the palette', async () => {
    const onValueChange = vi.fn();
    const { rerender } = render(<ColorSwatches value="#6366F1" onValueChange={onValueChange} />);
    const pressed = () => screen.getAllByRole('button', { pressed: true });
    expect(pressed().map((b) => b.getAttribute('aria-label'))).toEqual([
      `Color ${colorPalette[0]}`,
    ]);
    await userEvent.click(screen.getByRole('button', { name: 'Color #10b981' }));
    expect(onValueChange).toHaveBeenCalledWith('#10b981');
    rerender(<ColorSwatches value="#123456" onValueChange={onValueChange} />);
    expect(screen.queryAllByRole('button', { pressed: true })).toEqual([]);
    expect(screen.getAllByRole('button')).toHaveLength(10);
  });
});

describe('Slider', () => {
  it('names its thumb and moves one step per arrow key', async () => {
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
        />
      );
    }
    render(<Proficiency />);
    const thumb = screen.getByRole('slider', { name: 'Proficiency' });
    expect(thumb).toHaveAttribute('aria-valuenow', '2');
    thumb.focus();
    await userEvent.keyboard('{ArrowRight}');
    expect(thumb).toHaveAttribute('aria-valuenow', '3');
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
