#!/usr/bin/env bash
# Every benchmark. Each prints ratios measured within one run (absolute times
# are not comparable between runs on these machines).
set -euo pipefail
cd "$(dirname "$0")/.."
export BRENVALE_BUILD_DIR=${BUILD_DIR:-build}
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory

# The benchmark programs are not part of the ordinary build.
cmake --build "$BRENVALE_BUILD_DIR" --target sql_bench bare_web_view -j "$(nproc)" >/dev/null

echo "== host: one page call layer by layer (SQLite directly, the SQL service, the bridge)"
"$BRENVALE_BUILD_DIR/bench/sql_bench" --benchmark_min_time=0.2 2>/dev/null

echo "== desktop window: grid draw, arrow, keystroke, every view's opening (the skills matrix among them) and import, at 200 x 52 and 1000 x 104"
npx vitest run --config bench/vitest.config.ts bench/desktopViews.measure.ts

echo "== desktop window: bridge calls as multiples of app.getVersion"
npx vitest run --config bench/vitest.config.ts bench/desktopBridge.measure.ts

echo "== desktop window: start-up from process start, against a bare web view and an empty database (200 x 52 and 1000 x 104); the start-up script"
npx vitest run --config bench/vitest.config.ts bench/desktopStartup.measure.ts

echo "== desktop window: memory (proportional, resident beside it) against a bare web view at 200 x 52 and 1000 x 104, and idle CPU"
npx vitest run --config bench/vitest.config.ts bench/desktopMemory.measure.ts

echo "== bulk writes (desktop window): import, first leave derivation, Fill All Periods, Add period on 200 members x 52 periods"
npx vitest run --config bench/vitest.config.ts bench/bulkWrites.measure.ts

echo "== second, Chromium against the dev host (for development; the goals are judged on the desktop figures above)"
echo "== dev host: a bridge call from Chromium against one from Node"
npx vitest run --config bench/vitest.config.ts bench/browserBridge.measure.ts

echo "== dev host: checking the database at open, on the 200 x 52 planner"
npx vitest run --config bench/vitest.config.ts bench/openCheck.measure.ts

echo "== page data layer (dev host): applyLeave and loadAllocations against one bridge round trip"
npx vitest run --config bench/vitest.config.ts bench/dataLayer.measure.ts

echo "== allocation grid (Chromium, dev host): 200 members x 52 periods, as multiples of one frame"
npx vitest run --config bench/vitest.config.ts bench/grid.measure.ts

echo "== skills matrix (Chromium, dev host): 200 members x 20 skills, longest held page against 100 ms"
npx vitest run --config bench/vitest.config.ts bench/skillsMatrix.measure.ts

