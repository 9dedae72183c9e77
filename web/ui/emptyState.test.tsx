import '@testing-library/jest-dom/vitest';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { Users } from 'lucide-react';
import { EmptyState } from './emptyState';

afterEach(cleanup);

describe('EmptyState', () => {
  it('shows its action as a button that calls onAction', async () => {
    const onAction = vi.fn();
    render(
      <EmptyState
        icon={Users}
        title="No Departments Yet"
        description="Create your first department to start organizing teams."
        actionLabel="Add Department"
        onAction={onAction}
      />,
    );
    expect(screen.getByRole('heading', { name: 'No Departments Yet' })).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Add Department' }));
    expect(onAction).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a label without an action', { actionLabel: 'Add Department' }],
    ['an action without a label', { onAction: () => {} }],
    ['neither', {}],
  ])('shows no button with %s', (_case, props) => {
    render(<EmptyState icon={Users} title="No Team Members" {...props} />);
    expect(screen.queryByRole('button')).toBeNull();
  });
});
