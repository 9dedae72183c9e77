// The page's entry: follow the system's colour scheme, report unhandled
// failures, then mount the root view.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import './styles.css';
import { installUnhandledRejectionHandler } from './data/errors';
import { installWritesSettledHook } from './data/pendingWrites';
import { AppRoot } from './shell/AppRoot';
import { followSystemColorScheme } from './app/colorScheme';
import { startApplication } from './shell/startup';

followSystemColorScheme();
installUnhandledRejectionHandler();
installWritesSettledHook();
// The database opens while the first frame is drawn.
startApplication();

const container = document.getElementById('root');
if (!container) throw new Error('The page has no element with id "root"');
createRoot(container).render(
  <StrictMode>
    <AppRoot />
  </StrictMode>,
);
