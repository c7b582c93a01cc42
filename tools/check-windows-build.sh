#!/usr/bin/env bash
# Compiles the product code (saver, scenes, image library, sign-up, internet components) against a
# real Windows toolchain's headers (MinGW-w64), to keep it plain Win32 code that builds for Windows too.
# It only compiles; nothing is linked. Skipped when the cross compiler is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."
# The POSIX-threads flavour, so that std::thread and std::mutex exist as on every other C++20 system.
CXX=${MINGW_CXX:-x86_64-w64-mingw32-g++-posix}
if ! command -v "$CXX" >/dev/null; then
  echo "check-windows-build: $CXX not installed; skipped"
  exit 0
fi
# The component toolkit is ours on every system: its headers are reached through a folder of their own,
# so that <windows.h> and <winsock.h> are the toolchain's.
TOOLKIT_DIR=$(mktemp -d)
trap 'rm -rf "$TOOLKIT_DIR"' EXIT
ln -s "$PWD/platform/include/toolkit" "$TOOLKIT_DIR/toolkit"
INCLUDES=(-Isaver -Iscenes -Iscenes/include -Iimagelib/include -Inetcomp/include -Isignup -I"$TOOLKIT_DIR")
# libjpeg's headers are not part of the Windows toolchain; the system's serve for compiling the glue.
JPEG_INCLUDES=(-idirafter /usr/include -idirafter /usr/include/x86_64-linux-gnu)
failed=0
count=0
for f in saver/*.cpp scenes/*.cpp imagelib/*.cpp netcomp/*.cpp signup/*.cpp; do
  [ -e "$f" ] || continue
  count=$((count + 1))
  extra=()
  case "$f" in scenes/jpeg_*) extra=("${JPEG_INCLUDES[@]}" -DHAVE_BOOLEAN) ;; esac
  if ! out=$("$CXX" -std=c++20 -fsyntax-only -Wall -Wextra -Werror "${INCLUDES[@]}" "${extra[@]}" "$f" 2>&1); then
    echo "check-windows-build: $f does not compile for Windows:"
    echo "$out" | grep -E "error" | head -5 || true
    failed=$((failed + 1))
  fi
done
echo "check-windows-build: $count files, $failed failed"
[ "$failed" -eq 0 ]
