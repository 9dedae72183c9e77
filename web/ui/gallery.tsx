// The kit gallery: every component of the kit on one page, for looking at them in light and dark.
// Served by the Vite dev server at /ui/gallery.html; not part of the build.
import { StrictMode, useState, type ReactNode } from 'react';
import { createRoot } from 'react-dom/client';
import { toast } from 'sonner';
import {
  CalendarDays,
  ChevronsRight,
  Copy,
  Download,
  Info,
  LayoutDashboard,
  Loader2,
  Moon,
  MoreHorizontal,
  Plus,
  RefreshCw,
  Settings,
  Sun,
  X,
} from 'lucide-react';
import { DeleteIcon, EditIcon } from './pathIcons';
import './gallery.css';
import {
  Badge,
  Button,
  Card,
  CardContent,
  CardDescription,
  CardHeader,
  CardTitle,
  Checkbox,
  ColorSwatches,
  ConfirmDialog,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  DialogTrigger,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuShortcut,
  DropdownMenuTrigger,
  EmptyState,
  IconButton,
  Input,
  Label,
  PointerMenu,
  Popover,
  PopoverContent,
  PopoverTrigger,
  ScrollArea,
  Select,
  SelectContent,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Separator,
  Sheet,
  SheetClose,
  SheetContent,
  SheetDescription,
  SheetHeader,
  SheetTitle,
  SheetTrigger,
  Slider,
  Tabs,
  TabsContent,
  TabsList,
  TabsTrigger,
  Textarea,
  Toaster,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
  colorPalette,
  type ButtonSize,
  type ButtonVariant,
} from './index';

const tokens = [
  'background',
  'foreground',
  'card',
  'popover',
  'popover-foreground',
  'primary',
  'primary-foreground',
  'secondary',
  'secondary-foreground',
  'muted',
  'muted-foreground',
  'accent',
  'accent-foreground',
  'destructive',
  'destructive-foreground',
  'border',
  'input',
  'ring',
  'sidebar',
  'sidebar-foreground',
];
const variants: ButtonVariant[] = [
  'default',
  'destructive',
  'outline',
  'secondary',
  'ghost',
  'link',
];
const sizes: ButtonSize[] = ['default', 'sm', 'lg'];
const planners = ['Q1 2026 Planning', 'Platform roadmap', 'Support rota', 'Hiring plan', 'Archive'];

function setTheme(dark: boolean) {
  document.documentElement.classList.toggle('dark', dark);
}
setTheme(new URLSearchParams(location.search).get('theme') === 'dark');

function Section({ id, title, children }: { id: string; title: string; children: ReactNode }) {
  return (
    <section id={id} className="flex flex-col gap-3 rounded-lg border p-4">
      <h2 className="text-sm font-semibold uppercase tracking-wide text-muted-foreground">
        {title}
      </h2>
      {children}
    </section>
  );
}

function TokenTable({ dark }: { dark: boolean }) {
  return (
    <div className={dark ? 'dark' : undefined}>
      <div className="grid grid-cols-2 gap-1 rounded-md bg-background p-2 text-xs text-foreground">
        <div className="col-span-2 font-semibold">{dark ? 'inside .dark' : 'page theme'}</div>
        {tokens.map((token) => (
          <div key={token} className="flex items-center gap-2">
            <span
              className="h-4 w-4 rounded-sm border"
              style={{ backgroundColor: `var(--${token})` }}
            />
            {token}
          </div>
        ))}
      </div>
    </div>
  );
}

function MenuAtPointer() {
  const [point, setPoint] = useState<{ x: number; y: number } | null>(null);
  return (
    <div
      data-testid="menu-area"
      onContextMenu={(event) => {
        event.preventDefault();
        setPoint({ x: event.clientX, y: event.clientY });
      }}
      className="flex h-20 items-center justify-center rounded-md border border-dashed text-sm text-muted-foreground"
    >
      Right-click here: a dropdown menu at the pointer
      <PointerMenu
        at={point && { left: point.x, top: point.y }}
        onClose={() => setPoint(null)}
        className="w-52"
      >
        <DropdownMenuItem>
          <Copy /> Copy <DropdownMenuShortcut>⌘C</DropdownMenuShortcut>
        </DropdownMenuItem>
        <DropdownMenuItem disabled>
          Paste <DropdownMenuShortcut>⌘V</DropdownMenuShortcut>
        </DropdownMenuItem>
        <DropdownMenuSeparator />
        <DropdownMenuItem>
          <ChevronsRight /> Fill Right <DropdownMenuShortcut>⌘⇧R</DropdownMenuShortcut>
        </DropdownMenuItem>
        <DropdownMenuSeparator />
        <DropdownMenuItem className="text-destructive focus:text-destructive">
          <DeleteIcon /> Clear Allocation
        </DropdownMenuItem>
      </PointerMenu>
    </div>
  );
}

function Gallery() {
  const [dark, setDark] = useState(document.documentElement.classList.contains('dark'));
  const [planner, setPlanner] = useState<string>();
  const [confirmOpen, setConfirmOpen] = useState(false);
  const [confirmed, setConfirmed] = useState(0);
  const [color, setColor] = useState<string>(colorPalette[0]);
  const [level, setLevel] = useState([3]);
  const [autoFill, setAutoFill] = useState(true);
  const [busy, setBusy] = useState(false);

  return (
    <TooltipProvider>
      <div className="mx-auto flex max-w-6xl flex-col gap-4 p-6">
        <header className="flex items-center justify-between">
          <h1 className="text-2xl font-bold">Brenvale kit</h1>
          <Button
            variant="outline"
            size="sm"
            onClick={() => {
              setTheme(!dark);
              setDark(!dark);
            }}
          >
            {dark ? <Sun /> : <Moon />} {dark ? 'Light' : 'Dark'}
          </Button>
        </header>

        <Section id="tokens" title="Theme tokens">
          <div className="grid grid-cols-2 gap-4">
            <TokenTable dark={false} />
            <TokenTable dark />
          </div>
        </Section>

        <div className="grid gap-4 md:grid-cols-2">
          <Section id="buttons" title="Button">
            {sizes.map((size) => (
              <div key={size} className="flex flex-wrap items-center gap-2">
                {variants.map((variant) => (
                  <Button key={variant} variant={variant} size={size}>
                    {variant}
                  </Button>
                ))}
              </div>
            ))}
            <div className="flex flex-wrap items-center gap-2">
              <Button size="icon" variant="outline" aria-label="New planner">
                <Plus />
              </Button>
              <Button size="icon" variant="ghost" aria-label="Planner settings">
                <Settings />
              </Button>
              <Button size="icon" variant="ghost" className="h-7 w-7" aria-label="Options">
                <MoreHorizontal />
              </Button>
              <IconButton icon={EditIcon} label="Edit" onClick={() => {}} className="h-7 w-7" />
              <IconButton
                icon={DeleteIcon}
                label="Delete"
                onClick={() => {}}
                tone="destructive"
                className="h-7 w-7"
              />
              <Button disabled>Disabled</Button>
              <Button variant="outline" size="sm" disabled={busy} onClick={() => setBusy(true)}>
                <RefreshCw className={busy ? 'animate-spin' : undefined} />
                {busy ? 'Checking…' : 'Check for Updates'}
              </Button>
              <Button asChild variant="link">
                <a href="#buttons">As a link</a>
              </Button>
            </div>
          </Section>

          <Section id="fields" title="Input, Label, Textarea, Checkbox">
            <div className="flex flex-col gap-2">
              <Label htmlFor="g-name">Name</Label>
              <Input id="g-name" placeholder="e.g. Q1 2026 Planning" />
            </div>
            <div className="flex flex-col gap-2">
              <Label htmlFor="g-off">Disabled</Label>
              <Input id="g-off" disabled value="Not editable" readOnly />
            </div>
            <div className="flex flex-col gap-2">
              <Label htmlFor="g-note">Note</Label>
              <Textarea
                id="g-note"
                rows={2}
                className="min-h-0 resize-none"
                placeholder="Why these numbers? e.g. covering support rota"
              />
            </div>
            <div className="flex items-center gap-2">
              <Checkbox
                id="g-auto"
                checked={autoFill}
                onCheckedChange={(value) => setAutoFill(value === true)}
              />
              <Label htmlFor="g-auto">Auto-fill new periods</Label>
            </div>
          </Section>

          <Section id="select" title="Select">
            <Select value={planner} onValueChange={setPlanner}>
              <SelectTrigger className="w-[200px]" aria-label="Planner">
                <SelectValue placeholder="Select planner..." />
              </SelectTrigger>
              <SelectContent>
                {planners.map((name) => (
                  <SelectItem key={name} value={name} disabled={name === 'Archive'}>
                    {name}
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
            <Select defaultValue="m30">
              <SelectTrigger aria-label="Long list">
                <SelectValue />
              </SelectTrigger>
              <SelectContent>
                {Array.from({ length: 40 }, (_, i) => (
                  <SelectItem key={i} value={`m${i}`}>
                    Member number {i} with a rather long name
                  </SelectItem>
                ))}
              </SelectContent>
            </Select>
          </Section>

          <Section id="menu" title="Dropdown menu">
            <div className="flex gap-2">
              <DropdownMenu>
                <DropdownMenuTrigger asChild>
                  <Button variant="outline" size="sm">
                    <Download /> Export
                  </Button>
                </DropdownMenuTrigger>
                <DropdownMenuContent align="start">
                  <DropdownMenuItem>Planner file (.brvx)</DropdownMenuItem>
                  <DropdownMenuItem>Share plan as HTML…</DropdownMenuItem>
                  <DropdownMenuItem disabled>Roster from CSV…</DropdownMenuItem>
                  <DropdownMenuItem inset>Inset item</DropdownMenuItem>
                </DropdownMenuContent>
              </DropdownMenu>
              <DropdownMenu>
                <DropdownMenuTrigger asChild>
                  <Button
                    variant="ghost"
                    size="icon"
                    className="h-7 w-7"
                    aria-label="Options for Engineering"
                  >
                    <MoreHorizontal />
                  </Button>
                </DropdownMenuTrigger>
                <DropdownMenuContent align="end">
                  <DropdownMenuItem>
                    <Plus /> Add Team
                  </DropdownMenuItem>
                  <DropdownMenuItem>
                    <EditIcon /> Rename
                  </DropdownMenuItem>
                  <DropdownMenuSeparator />
                  <DropdownMenuItem className="text-destructive focus:text-destructive">
                    <DeleteIcon /> Delete
                  </DropdownMenuItem>
                </DropdownMenuContent>
              </DropdownMenu>
            </div>
            <MenuAtPointer />
          </Section>

          <Section id="dialogs" title="Dialog, ConfirmDialog, Sheet">
            <div className="flex flex-wrap gap-2">
              <Dialog>
                <DialogTrigger asChild>
                  <Button>Open dialog</Button>
                </DialogTrigger>
                <DialogContent>
                  <DialogHeader>
                    <DialogTitle>New Planner</DialogTitle>
                    <DialogDescription>Create a new brenvale.</DialogDescription>
                  </DialogHeader>
                  <div className="flex flex-col gap-2">
                    <Label htmlFor="d-name">Name</Label>
                    <Input id="d-name" placeholder="e.g. Q1 2026 Planning" />
                  </div>
                  <div className="flex flex-col gap-2">
                    <Label>View Type</Label>
                    <Select defaultValue="sprint">
                      <SelectTrigger aria-label="View Type">
                        <SelectValue />
                      </SelectTrigger>
                      <SelectContent>
                        <SelectItem value="sprint">Sprint</SelectItem>
                        <SelectItem value="weekly">Weekly</SelectItem>
                        <SelectItem value="monthly">Monthly</SelectItem>
                      </SelectContent>
                    </Select>
                  </div>
                  <div className="flex flex-col gap-2">
                    <Label>Color</Label>
                    <ColorSwatches value={color} onValueChange={setColor} />
                  </div>
                  <DialogFooter>
                    <Button variant="outline">Cancel</Button>
                    <Button>Create Planner</Button>
                  </DialogFooter>
                </DialogContent>
              </Dialog>
              <Button variant="destructive" onClick={() => setConfirmOpen(true)}>
                Delete team…
              </Button>
              <Sheet>
                <SheetTrigger asChild>
                  <Button variant="secondary">Open sheet</Button>
                </SheetTrigger>
                <SheetContent>
                  <div className="flex items-start gap-1">
                    <SheetHeader className="min-w-0 flex-1">
                      <SheetTitle className="truncate">Ada Lovelace</SheetTitle>
                      <SheetDescription>Staff engineer</SheetDescription>
                    </SheetHeader>
                    <Button
                      variant="ghost"
                      size="icon"
                      className="h-8 w-8"
                      aria-label="Edit Ada Lovelace"
                    >
                      <EditIcon />
                    </Button>
                    <SheetClose asChild>
                      <Button variant="ghost" size="icon" className="h-8 w-8" aria-label="Close">
                        <X />
                      </Button>
                    </SheetClose>
                  </div>
                  <Separator />
                  <p className="text-sm text-muted-foreground">Allocation by period</p>
                </SheetContent>
              </Sheet>
            </div>
            <p className="text-sm text-muted-foreground">Confirmed {confirmed} times.</p>
            <ConfirmDialog
              open={confirmOpen}
              onOpenChange={setConfirmOpen}
              title="Delete Team"
              description='Deleting "Platform" permanently removes 3 members and 1 allocation entry across all periods. This cannot be undone.'
              confirmLabel="Delete"
              variant="destructive"
              onConfirm={() => setConfirmed((n) => n + 1)}
            />
          </Section>

          <Section id="tabs" title="Tabs">
            <Tabs defaultValue="about" className="w-full">
              <TabsList className="grid w-full grid-cols-2">
                <TabsTrigger value="about">About</TabsTrigger>
                <TabsTrigger value="keys">Keyboard Shortcuts</TabsTrigger>
              </TabsList>
              <TabsContent value="about" className="text-sm">
                A desktop application for team leaders to manage departmental and team staff
                resources.
              </TabsContent>
              <TabsContent value="keys" className="text-sm">
                <kbd className="rounded border bg-muted px-1.5 text-xs">Ctrl</kbd>+
                <kbd className="rounded border bg-muted px-1.5 text-xs">C</kbd> Copy cell allocation
              </TabsContent>
            </Tabs>
          </Section>

          <Section id="scroll" title="Scroll area">
            <div className="grid grid-cols-2 gap-2">
              <ScrollArea className="h-40 rounded-md border">
                <div className="p-2 text-sm">
                  {Array.from({ length: 30 }, (_, i) => (
                    <div key={i} className="py-0.5">
                      Department {i + 1}
                    </div>
                  ))}
                </div>
              </ScrollArea>
              <ScrollArea className="h-40 rounded-md border" sideways>
                <div className="w-[40rem] p-2 text-sm">
                  {Array.from({ length: 12 }, (_, i) => (
                    <div key={i} className="py-0.5 whitespace-nowrap">
                      {Array.from({ length: 12 }, (_, j) => `Sprint ${j + 1}`).join(' · ')}
                    </div>
                  ))}
                </div>
              </ScrollArea>
            </div>
          </Section>

          <Section id="popover" title="Popover, Tooltip">
            <div className="flex items-center gap-2">
              <Popover>
                <PopoverTrigger asChild>
                  <Button variant="outline">Allocation</Button>
                </PopoverTrigger>
                <PopoverContent>
                  <div className="flex flex-col gap-2 text-sm">
                    <span className="font-medium">Allocation</span>
                    <div className="flex items-center gap-2">
                      <span className="h-3 w-3 rounded-sm bg-indigo-500" />
                      BAU
                      <Input className="ml-auto h-8 w-16" inputMode="numeric" defaultValue="60" />%
                    </div>
                  </div>
                </PopoverContent>
              </Popover>
              <Tooltip>
                <TooltipTrigger asChild>
                  <Button variant="ghost" size="icon" aria-label="About Brenvale">
                    <Info />
                  </Button>
                </TooltipTrigger>
                <TooltipContent>About Brenvale</TooltipContent>
              </Tooltip>
              <Tooltip delayDuration={300}>
                <TooltipTrigger asChild>
                  <Button variant="outline" size="icon" aria-label="Add period">
                    <Plus />
                  </Button>
                </TooltipTrigger>
                <TooltipContent side="right">Add period</TooltipContent>
              </Tooltip>
            </div>
          </Section>

          <Section id="slider" title="Slider">
            <div className="flex items-center gap-4">
              <Slider
                min={0}
                max={5}
                step={1}
                value={level}
                onValueChange={setLevel}
                aria-label="Proficiency"
              />
              <span className="w-24 text-sm">
                {['None', 'Beginner', 'Basic', 'Intermediate', 'Advanced', 'Expert'][level[0]]}
              </span>
            </div>
          </Section>

          <Section id="display" title="Badge, Card, Separator, colours">
            <div className="flex flex-wrap gap-2">
              <Badge>default</Badge>
              <Badge variant="secondary">0.5 FTE</Badge>
              <Badge variant="destructive">destructive</Badge>
              <Badge variant="outline">Holiday</Badge>
            </div>
            <Card>
              <CardHeader className="pb-2">
                <CardDescription>Total FTE</CardDescription>
                <CardTitle className="text-2xl">12.5</CardTitle>
              </CardHeader>
              <CardContent className="text-xs text-muted-foreground">across 3 teams</CardContent>
            </Card>
            <div className="flex h-6 items-center gap-3 text-sm">
              Left <Separator orientation="vertical" /> Right
            </div>
            <Separator />
            <ColorSwatches value={color} onValueChange={setColor} size={28} />
            <p className="text-sm">
              Chosen: <span className="font-mono">{color}</span>
            </p>
          </Section>

          <Section id="empty" title="EmptyState">
            <EmptyState
              icon={LayoutDashboard}
              title="Welcome to Brenvale"
              description="Create your first planner to start managing team capacity."
              actionLabel="Create Planner"
              onAction={() => toast.success('Create Planner chosen')}
            />
            <EmptyState
              icon={CalendarDays}
              title="No Team Members"
              description="Add team members on the Teams page to start tracking skills."
              className="py-6"
            />
          </Section>

          <Section id="toasts" title="Toaster">
            <div className="flex flex-wrap gap-2">
              <Button variant="outline" onClick={() => toast.success('Plan exported')}>
                Success
              </Button>
              <Button
                variant="outline"
                onClick={() => toast.error('Export failed', { description: 'Disk full' })}
              >
                Error
              </Button>
              <Button variant="outline" onClick={() => toast.info('No periods to the right')}>
                Info
              </Button>
              <Button variant="outline" onClick={() => toast.loading('Working')}>
                <Loader2 className="animate-spin" /> Loading
              </Button>
            </div>
          </Section>
        </div>
      </div>
      <Toaster />
    </TooltipProvider>
  );
}

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <Gallery />
  </StrictMode>,
);
