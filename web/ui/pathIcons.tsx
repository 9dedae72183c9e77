// Icons repeated on every row of long lists (a member's grip, edit and delete), each drawn
// as one path: the icon kit draws them with up to six elements each, and on a board of a
// thousand members those made two thirds of the page's elements, paid for when the board
// is drawn, kept and taken apart. Drawn on the kit's 24-unit grid with its stroke, so
// that they sit beside its other icons.

type PathIconProps = { className?: string; 'aria-hidden'?: boolean };

function pathIcon(name: string, d: string, strokeWidth = 2) {
  function PathIcon({ className, 'aria-hidden': ariaHidden }: PathIconProps) {
    return (
      <svg
        xmlns="http://www.w3.org/2000/svg"
        width="24"
        height="24"
        viewBox="0 0 24 24"
        fill="none"
        stroke="currentColor"
        strokeWidth={strokeWidth}
        strokeLinecap="round"
        strokeLinejoin="round"
        className={className}
        aria-hidden={ariaHidden}
      >
        <path d={d} />
      </svg>
    );
  }
  PathIcon.displayName = name;
  return PathIcon;
}

/** Six dots in two columns; each dot is a round cap on a near-zero segment. */
export const GripIcon = pathIcon(
  'GripIcon',
  'M9 5h.01M9 12h.01M9 19h.01M15 5h.01M15 12h.01M15 19h.01',
  4,
);

/** A pencil leaning right, its tip at the bottom left. */
export const EditIcon = pathIcon(
  'EditIcon',
  'M17 3.5a2.1 2.1 0 0 1 3.5 3.5L8 19.5l-4.5 1 1-4.5ZM14.5 6l3.5 3.5',
);

/** A bin with its lid and two grooves. */
export const DeleteIcon = pathIcon(
  'DeleteIcon',
  'M3 6h18M8 6V4.5A1.5 1.5 0 0 1 9.5 3h5A1.5 1.5 0 0 1 16 4.5V6M5 6l1 13.5A1.5 1.5 0 0 0 7.5 21h9a1.5 1.5 0 0 0 1.5-1.5L19 6M10 11v6M14 11v6',
);
