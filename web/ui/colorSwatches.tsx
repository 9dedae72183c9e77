import { colorName, colorPalette } from '../model/colorPalette';
import { mergeClassNames } from './mergeClassNames';

export type ColorSwatchesProps = {
  /** The chosen colour; a colour outside the list shows no swatch as chosen. */
  value: string;
  onValueChange: (color: string) => void;
  colors?: readonly string[];
  /** Diameter in pixels (32 in most dialogs, 28 in the skill dialog). */
  size?: number;
  disabled?: boolean;
  className?: string;
  /** The id of the label that names the group of swatches. */
  'aria-labelledby'?: string;
};

/** A row of round colour buttons, each named by its colour ("Indigo"); the chosen one is ringed. */
export function ColorSwatches({
  value,
  onValueChange,
  colors = colorPalette,
  size = 32,
  disabled,
  className,
  'aria-labelledby': labelledBy,
}: ColorSwatchesProps) {
  const chosen = value.toLowerCase();
  return (
    <div
      role="group"
      aria-labelledby={labelledBy}
      className={mergeClassNames('flex flex-wrap gap-2', className)}
    >
      {colors.map((color) => {
        const selected = color.toLowerCase() === chosen;
        return (
          <button
            key={color}
            type="button"
            aria-label={colorName(color)}
            aria-pressed={selected}
            disabled={disabled}
            onClick={() => onValueChange(color)}
            style={{ backgroundColor: color, width: size, height: size }}
            className={mergeClassNames(
              'shrink-0 rounded-full border-2 ring-offset-background transition-transform hover:scale-110',
              'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2',
              'disabled:pointer-events-none disabled:opacity-50',
              selected ? 'border-foreground' : 'border-transparent',
            )}
          />
        );
      })}
    </div>
  );
}
