#!/usr/bin/env bash
# Builds the programs and runs the saver on its demo scenes: full screen on the user's display when there
# is one, else headless for a while, saving frames as PNG files.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build/normal
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLENMOOR_TESTS=OFF -DGLENMOOR_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
if [ ! -x "$BUILD/bin/glenmoor" ]; then
  echo "run-demo: the saver program is not built yet; the build of what exists succeeded."
  exit 0
fi
if [ -n "${DISPLAY:-}" ]; then
  echo "run-demo: starting the saver full screen on $DISPLAY (any key or mouse movement ends it)"
  exec "$BUILD/bin/glenmoor" /s
fi
OUT=${GLENMOOR_FRAMES:-$PWD/build/demo-frames}
RUN_MS=${GLENMOOR_DEMO_MS:-240000}
EVERY_MS=${GLENMOOR_FRAME_MS:-2000}
rm -f "$OUT"/frame-*.png "$OUT/last.png"
mkdir -p "$OUT"
echo "run-demo: no display; running the saver headless for $((RUN_MS / 1000)) s of program time (virtual clock)"
echo "run-demo: a frame every $EVERY_MS ms goes to $OUT"
PLATFORM_DISPLAY=headless PLATFORM_CLOCK=virtual PLATFORM_RUN_MS="$RUN_MS" \
  PLATFORM_HEADLESS_CAPTURE_DIR="$OUT" PLATFORM_HEADLESS_CAPTURE_MS="$EVERY_MS" \
  PLATFORM_CAPTURE="$OUT/last.png" "$BUILD/bin/glenmoor" /s
echo "run-demo: $(ls "$OUT" | wc -l) frames (PNG) are in $OUT"
