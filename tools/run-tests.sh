#!/usr/bin/env bash
# Builds everything and runs every test: the normal build, the address+undefined sanitizer build, the
# thread sanitizer build of the threaded parts, and each fuzz target briefly over its corpus.
# Usage: tools/run-tests.sh [--quick]   (--quick: the normal build only)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=${JOBS:-$(nproc)}
QUICK=0
[ "${1:-}" = "--quick" ] && QUICK=1

# X11 tests need a server: start a private Xvfb unless one was given.
XVFB_PID=""
cleanup() { [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${GLENMOOR_TEST_DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  for n in $(seq 90 140); do
    if [ ! -e /tmp/.X11-unix/X$n ] && [ ! -e /tmp/.X$n-lock ]; then
      Xvfb :$n -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export GLENMOOR_TEST_DISPLAY=:$n
      for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
      break
    fi
  done
fi
# Tests choose their display backend themselves; never the developer's desktop.
unset DISPLAY

build_and_test() {
  local dir=$1; shift
  local label=$1; shift
  echo "=== $label: configure and build ($dir)"
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$JOBS"
  echo "=== $label: tests"
  ctest --test-dir "$dir" --output-on-failure -j"$JOBS" --timeout 600
}

build_and_test build/normal "normal build"
if [ $QUICK -eq 0 ]; then
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    build_and_test build/asan "address+undefined sanitizers" -DGLENMOOR_ASAN=ON -DGLENMOOR_BENCH=OFF
  TSAN_OPTIONS=halt_on_error=1 \
    build_and_test build/tsan "thread sanitizer" -DGLENMOOR_TSAN=ON -DGLENMOOR_BENCH=OFF
  bash tools/check-windows-build.sh
  if [ -x tools/run-fuzz.sh ]; then
    tools/run-fuzz.sh --brief
  fi
fi
echo "=== all tests passed"
