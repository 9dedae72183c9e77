// The end-to-end harness. A test file:
//
//   const browser = shareBrowser();
//   test('…', async () => {
//     const app = await startApp(browser(), { seed: async (bridge) => { … } });
//     await visible(app.page.getByText('Welcome to Brenvale'));
//     await screenshotBothSchemes(app.page, 'welcome');
//   });
//
// Each test gets its own dev host (fresh directories, random port) and browser
// context; both stop when the test ends. `app.restart()` restarts the host on the
// same directories. Seed helpers write rows through the host's bridge.
export {
  startApp,
  shareBrowser,
  visible,
  gone,
  waitPastLoading,
  toast,
  type App,
  type AppOptions,
} from './app';
export {
  bridgeClient,
  clientOver,
  type BridgeClient,
  type ExecuteResult,
  type SqlValue,
} from './bridge';
export { pressDragKey } from './keyboardDrag';
export { memberRowsAtRest } from './memberRows';
export { showView } from './views';
export { launchBrowser, newContext, watchProblems, VIEWPORT, type ColorScheme } from './browser';
export {
  startDevhost,
  freshDirs,
  removeDirs,
  devhostBinary,
  distDir,
  type Devhost,
  type DevhostDirs,
  type DialogAnswer,
  type DialogRequest,
} from './devhost';
export {
  screenshot,
  screenshotBothSchemes,
  saveScreenshot,
  SCREENSHOT_DIR,
  SCREENSHOTS_WANTED,
} from './screenshots';
export { startUpdateServer, MANIFEST_PATH, type UpdateServer, type UpdateRoute } from './updates';
export {
  seedPlanner,
  seedDepartment,
  seedTeam,
  seedMember,
  seedOrganisation,
  seedSetting,
  seedAllocation,
  seedPeriods,
  memberOrder,
  type PlannerSeed,
  type DepartmentSeed,
  type TeamSeed,
  type MemberSeed,
  type SeededIds,
  type PeriodIds,
} from './seed';
