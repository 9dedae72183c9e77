// The styled kit every view is built from. Mount `TooltipProvider` and `Toaster` once at the root.
// A menu at the pointer (a right-click menu) is a `PointerMenu`; see the kit gallery (web/ui/gallery.tsx).
// Row controls revealed on hover take the stylesheet's `reveal-on-hover` class inside a `group` row.
export { mergeClassNames, type ClassValue } from './mergeClassNames';
export { colorName, colorPalette, defaultColor } from '../model/colorPalette';
export { contrastRatio, luminance, readableTextOn } from './readableText';
export {
  Button,
  buttonStyles,
  type ButtonProps,
  type ButtonSize,
  type ButtonVariant,
} from './button';
export { Input, Textarea, fieldStyles } from './input';
export { DateInput, type DateInputProps } from './dateInput';
export { Label } from './label';
export { Field, type FieldProps } from './field';
export { DateRangeFields, type DateRangeFieldsProps } from './dateRangeFields';
export { Checkbox } from './checkbox';
export { Badge, badgeStyles, type BadgeProps } from './badge';
export { Card, CardContent, CardDescription, CardFooter, CardHeader, CardTitle } from './card';
export { Separator } from './separator';
export {
  OptionSelect,
  Select,
  SelectContent,
  SelectGroup,
  SelectItem,
  SelectLabel,
  SelectScrollDownButton,
  SelectScrollUpButton,
  SelectSeparator,
  SelectTrigger,
  SelectValue,
  type OptionSelectProps,
  type SelectOption,
} from './select';
export {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuGroup,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuShortcut,
  DropdownMenuTrigger,
} from './dropdownMenu';
export { PointerMenu, type PointerMenuProps } from './pointerMenu';
export {
  Dialog,
  DialogClose,
  DialogCloseButton,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogOverlay,
  DialogPortal,
  DialogTitle,
  DialogTrigger,
} from './dialog';
export { DialogActions, type DialogActionsProps } from './dialogActions';
export {
  DialogForm,
  FormDialog,
  type DialogFormProps,
  type FormDialogProps,
  type SaveOutcome,
} from './formDialog';
export {
  Sheet,
  SheetClose,
  SheetContent,
  SheetDescription,
  SheetHeader,
  SheetTitle,
  SheetTrigger,
} from './sheet';
export { Tabs, TabsContent, TabsList, TabsTrigger } from './tabs';
export { ScrollArea, type ScrollAreaProps } from './scrollArea';
export { DeleteIcon, EditIcon, GripIcon } from './pathIcons';
export { afterFirstFrames, useAfterFirstFrames } from './afterFirstFrames';
export { NearView, useNearView } from './nearView';
export {
  ViewShownContext,
  inKeptView,
  shownMainArea,
  useFocusKeptOut,
  useShownAgain,
} from './viewShown';
export { DrawingStatus, useLastingBusy } from './drawingStatus';
export { useDrawnFrameByFrame, useDrawnInSteps } from './drawnInSteps';
export { Popover, PopoverAnchor, PopoverClose, PopoverContent, PopoverTrigger } from './popover';
export { Tooltip, TooltipContent, TooltipProvider, TooltipTrigger } from './tooltip';
export { LightSlider, Slider, type LightSliderProps, type SliderProps } from './slider';
export { EmptyState, type EmptyStateProps } from './emptyState';
export { IconButton, type IconButtonProps } from './iconButton';
export { ConfirmDialog, type ConfirmDialogProps } from './confirmDialog';
export { ColorSwatches, type ColorSwatchesProps } from './colorSwatches';
export { Toaster, focusIfShown, type ToasterProps } from './toaster';
export { focusFirstControlWhenDrawn } from './focusReturn';
