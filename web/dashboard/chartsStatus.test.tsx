// The dashboard's loading line against the chart places still pending.
import '@testing-library/jest-dom/vitest';
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import {
  ChartsStatus,
  createPendingCharts,
  PendingChartsContext,
  useHeldWhilePending,
  type PendingCharts,
} from './chartsStatus';

function Place() {
  useHeldWhilePending();
  return null;
}

function Dashboard(props: {
  pending: PendingCharts;
  loading?: boolean;
  turned: number;
  places: number;
}) {
  return (
    <>
      <ChartsStatus
        loading={props.loading ?? false}
        charts={3}
        turned={props.turned}
        pending={props.pending}
      />
      <PendingChartsContext value={props.pending}>
        {Array.from({ length: props.places }, (_, i) => (
          <Place key={i} />
        ))}
      </PendingChartsContext>
    </>
  );
}

afterEach(cleanup);

describe('ChartsStatus', () => {
  it.each([
    { what: 'while the queries run', loading: true, turned: 0, places: 0, line: 'Loading...' },
    {
      what: "before the charts' code is there",
      turned: 0,
      places: 0,
      line: 'Loading... 0 of 3 charts',
    },
    { what: 'before the turn of some', turned: 1, places: 2, line: 'Loading... 1 of 3 charts' },
    // Every chart's turn has come, but a large one is still drawn in a deferred render.
    { what: 'while a chart is drawn', turned: 3, places: 1, line: 'Loading... 2 of 3 charts' },
  ])('says the dashboard is loading $what', ({ loading, turned, places, line }) => {
    render(
      <Dashboard
        pending={createPendingCharts()}
        loading={loading}
        turned={turned}
        places={places}
      />,
    );
    expect(screen.getByRole('status')).toHaveTextContent(line);
  });

  it('goes once the last pending place has been drawn', () => {
    const pending = createPendingCharts();
    const { rerender } = render(<Dashboard pending={pending} turned={3} places={2} />);
    expect(screen.getByRole('status')).toHaveTextContent('1 of 3 charts');
    rerender(<Dashboard pending={pending} turned={3} places={1} />);
    expect(screen.getByRole('status')).toHaveTextContent('2 of 3 charts');
    rerender(<Dashboard pending={pending} turned={3} places={0} />);
    expect(screen.queryByRole('status')).not.toBeInTheDocument();
    expect(pending.count()).toBe(0);
  });
});
