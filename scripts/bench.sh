#!/usr/bin/env bash
# Every benchmark. Each prints ratios measured within one run (absolute times
# are not comparable between runs on these machines).
set -euo pipefail
cd "$(dirname "$0")/.."
export BRENVALE_BUILD_DIR=${BUILD_DIR:-build}

echo "== page data layer (dev host): applyLeave and loadAllocations against one bridge round trip"
npx vitest run --config bench/vitest.config.ts bench/dataLayer.measure.ts

echo "== allocation grid (Chromium, dev host): 200 members x 52 periods, as multiples of one frame"
npx vitest run --config bench/vitest.config.ts bench/grid.measure.ts

echo "== skills matrix (Chromium, dev host): 200 members x 20 skills, longest held page against 100 ms"
npx vitest run --config bench/vitest.config.ts bench/skillsMatrix.measure.ts

echo "== bulk writes (desktop window): import, first leave derivation, Fill All Periods, Add period on 200 members x 52 periods"
npx vitest run --config bench/vitest.config.ts bench/bulkWrites.measure.ts
