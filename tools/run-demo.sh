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
mkdir -p "$OUT"
echo "run-demo: no display; running the saver headless and saving frames to $OUT"
PLATFORM_DISPLAY=headless GLENMOOR_CAPTURE_DIR="$OUT" "$BUILD/bin/glenmoor" /s
echo "run-demo: frames are in $OUT"
