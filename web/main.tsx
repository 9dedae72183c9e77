import { StrictMode, useEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import './styles.css';
import { invoke } from './bridge/invoke';

// Minimal start: shows "Loading..." and opens the database through the bridge.
function Start() {
  const [error, setError] = useState<string | null>(null);
  useEffect(() => {
    invoke<string>('sql.load', { url: 'sqlite:brenvale.db' }).catch((e: unknown) =>
      setError(e instanceof Error ? e.message : String(e)),
    );
  }, []);
  return <div>{error ? `Database Error: ${error}` : 'Loading...'}</div>;
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Start />
  </StrictMode>,
);
