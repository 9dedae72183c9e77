import '@testing-library/jest-dom/vitest';
import { createRef } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { Button, buttonStyles, type ButtonVariant } from './button';

afterEach(cleanup);

const variants: ButtonVariant[] = [
  'default',
  'destructive',
  'outline',
  'secondary',
  'ghost',
  'link',
];

describe('Button', () => {
  it('gives every variant and size its own classes', () => {
    const looks = variants.map((variant) => buttonStyles({ variant }));
    expect(new Set(looks).size).toBe(variants.length);
    const sizes = (['default', 'sm', 'lg', 'icon'] as const).map((size) => buttonStyles({ size }));
    expect(new Set(sizes).size).toBe(sizes.length);
    expect(buttonStyles()).toBe(buttonStyles({ variant: 'default', size: 'default' }));
  });

  it("lets the caller's classes replace the kit's", () => {
    render(
      <>
        <Button className="px-2">Padded</Button>
        <Button size="icon" className="h-7 w-7" aria-label="Options" />
      </>,
    );
    const padded = screen.getByRole('button', { name: 'Padded' });
    expect(padded).toHaveClass('px-2');
    expect(padded).not.toHaveClass('px-4');
    const icon = screen.getByRole('button', { name: 'Options' });
    expect(icon).toHaveClass('h-7', 'w-7');
    expect(icon).not.toHaveClass('h-10');
    expect(icon).not.toHaveClass('w-10');
  });

  it('does not submit a surrounding form unless asked to', async () => {
    const submit = vi.fn((event: Event) => event.preventDefault());
    render(
      <form onSubmit={(event) => submit(event.nativeEvent)}>
        <Button>Plain</Button>
        <Button type="submit">Send</Button>
      </form>,
    );
    await userEvent.click(screen.getByRole('button', { name: 'Plain' }));
    expect(submit).not.toHaveBeenCalled();
    await userEvent.click(screen.getByRole('button', { name: 'Send' }));
    expect(submit).toHaveBeenCalledTimes(1);
  });

  it('with asChild renders its child with the button classes and forwards the reference', () => {
    const ref = createRef<HTMLButtonElement>();
    render(
      <>
        <Button asChild variant="outline">
          <a href="#x">Link</a>
        </Button>
        <Button ref={ref}>Ref</Button>
      </>,
    );
    const link = screen.getByRole('link', { name: 'Link' });
    expect(link.tagName).toBe('A');
    expect(link).toHaveClass('border-input');
    expect(screen.queryByRole('button', { name: 'Link' })).toBeNull();
    expect(ref.current).toBe(screen.getByRole('button', { name: 'Ref' }));
  });
});
