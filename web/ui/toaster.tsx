import { Toaster as Sonner } from 'sonner';

/** The page's one toaster: bottom right, coloured by kind, closable, 3 s unless a toast says otherwise.
 * It is given no colour scheme, so toasts keep their light look in dark mode. */
export function Toaster() {
  return <Sonner position="bottom-right" richColors closeButton duration={3000} />;
}
