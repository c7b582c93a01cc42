#!/usr/bin/env bash
# Measures the saver under Xvfb at 1920x1080x24 while the demo scenes play: its own CPU time over wall
# time until the third scene has been loaded (two whole scene cycles), its peak memory, and the iris
# opening against its paced duration (bench/saver_bench); then the peak of the same saver without scenes.
#   tools/measure-saver.sh [BUILD_DIR]      (default build/normal; needs glenmoor, the demo scenes, saver_bench)
# GLENMOOR_MEASURE_SPEED sets the Speed setting (default 5; at 1920x1080 the demo scenes then last about 4,
# 4 and 3.5 minutes, `gmvtool render` says how long). GLENMOOR_MEASURE_MAX_S ends the run earlier.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/normal}
BIN=$BUILD/bin
SPEED=${GLENMOOR_MEASURE_SPEED:-5}
MAX_S=${GLENMOOR_MEASURE_MAX_S:-0}
WORK=$(mktemp -d)
XVFB_PID=
SAVER_PID=
cleanup() {
  [ -n "$SAVER_PID" ] && kill "$SAVER_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 4 -screen 0 1920x1080x24 -nolisten tcp 4>"$WORK/display" 2>/dev/null &
XVFB_PID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
DISPLAY_NAME=:$(head -c 16 "$WORK/display" | tr -dc 0-9)
echo "measure: Xvfb 1920x1080x24 on $DISPLAY_NAME, Speed $SPEED"

export PLATFORM_REGISTRY=$WORK/registry.reg
printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Marrowby Systems\\Glenmoor Views Screensaver]\n"Speed"=dword:%08x\n' "$SPEED" \
  > "$PLATFORM_REGISTRY"

ticks=$(getconf CLK_TCK)
cpu_of() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
last_scene() { grep -a '"LastScene"' "$PLATFORM_REGISTRY" 2>/dev/null || true; }

PLATFORM_DISPLAY=x11 DISPLAY=$DISPLAY_NAME "$BIN/glenmoor" /s &
SAVER_PID=$!
start=$(date +%s.%N)
loads=0
seen=
while kill -0 "$SAVER_PID" 2>/dev/null; do
  now=$(last_scene)
  if [ -n "$now" ] && [ "$now" != "$seen" ]; then
    loads=$((loads + 1))
    seen=$now
    echo "measure: scene $loads loaded after $(echo "$(date +%s.%N) - $start" | bc) s: ${now#*=}"
    [ "$loads" -ge 3 ] && break
  fi
  if [ "$MAX_S" -gt 0 ] && [ "$(echo "$(date +%s.%N) - $start > $MAX_S" | bc)" = 1 ]; then
    echo "measure: stopped after $MAX_S s with $loads scenes loaded"
    break
  fi
  sleep 0.5
done
end=$(date +%s.%N)
cpu=$(cpu_of "$SAVER_PID")
peak=$(awk '/VmHWM/ { print $2 }' "/proc/$SAVER_PID/status")
kill "$SAVER_PID"
wait "$SAVER_PID" 2>/dev/null || true
SAVER_PID=
wall=$(echo "$end - $start" | bc)
echo "measure: wall $wall s, CPU $(echo "scale=2; $cpu / $ticks" | bc) s," \
  "share $(echo "scale=2; 100 * $cpu / $ticks / $wall" | bc) % of one core, peak memory $((peak / 1024)) MiB"

# The same saver without scenes (it shows its banner) has the window surfaces and libraries but no
# scene; the difference is what the scenes took, to set against the engine's own bound.
mkdir "$WORK/bare"
cp "$BIN/glenmoor" "$BIN"/*.so "$WORK/bare/"
PLATFORM_REGISTRY=$WORK/bare.reg PLATFORM_DISPLAY=x11 DISPLAY=$DISPLAY_NAME "$WORK/bare/glenmoor" /s &
SAVER_PID=$!
sleep 10
bare=$(awk '/VmHWM/ { print $2 }' "/proc/$SAVER_PID/status")
kill "$SAVER_PID"
wait "$SAVER_PID" 2>/dev/null || true
SAVER_PID=
echo "measure: peak memory without scenes $((bare / 1024)) MiB, so the scenes took $(((peak - bare) / 1024)) MiB"

if [ -x "$BIN/saver_bench" ]; then
  PLATFORM_DISPLAY=x11 DISPLAY=$DISPLAY_NAME PLATFORM_SCREEN=1920x1080x24 "$BIN/saver_bench" 2>/dev/null | grep BM_ || true
fi
