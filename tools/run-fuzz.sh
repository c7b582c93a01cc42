#!/usr/bin/env bash
# Builds every libFuzzer target of the repository with clang (in build/fuzz) and runs each one over its
# checked-in corpus.
#
# A fuzz target is a file <folder>/fuzz/<name>.cpp defining LLVMFuzzerTestOneInput; its CMake target
# is <name>. Its seeds are <folder>/fuzz/corpus/<name>/, or <folder>/fuzz/corpus/ when the folder has
# no per-target corpus. Only the fuzz targets and what they link are built, so the rest of the tree
# need not compile with clang.
#
# Usage: tools/run-fuzz.sh [--brief] [--seconds N] [target...]
#   --brief      each target runs over its corpus once more, plus 2000 new inputs (the test script)
#   --seconds N  each target fuzzes for N seconds (default 300); new inputs go to build/fuzz/found/
#   target...    only these targets
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=$ROOT/build/fuzz
JOBS=${JOBS:-8}
BRIEF=0
SECONDS_EACH=300
ONLY=()
while [ $# -gt 0 ]; do
  case "$1" in
    --brief) BRIEF=1 ;;
    --seconds) SECONDS_EACH=$2; shift ;;
    *) ONLY+=("$1") ;;
  esac
  shift
done

# name|source dir|corpus dir, one line per target.
targets=()
while IFS= read -r src; do
  name=$(basename "$src" .cpp)
  fuzzdir=$(dirname "$src")
  if [ ${#ONLY[@]} -gt 0 ] && [[ ! " ${ONLY[*]} " == *" $name "* ]]; then continue; fi
  corpus=$fuzzdir/corpus/$name
  [ -d "$corpus" ] || corpus=$fuzzdir/corpus
  targets+=("$name|$corpus")
done < <(grep -l "LLVMFuzzerTestOneInput" $(find "$ROOT" -path "$ROOT/build*" -prune -o -path '*/fuzz/*.cpp' -print) | sort)

if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets"
  exit 0
fi

echo "=== fuzz: configure and build ($BUILD)"
# Warnings are the g++ builds' business: clang's own warnings do not stop the fuzz build, so a target
# that links code nobody compiles with clang otherwise still builds. The launcher puts -Wno-error last.
mkdir -p "$BUILD"
printf '#!/bin/sh\nexec "$@" -Wno-error\n' >"$BUILD/no-werror"
chmod +x "$BUILD/no-werror"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER_LAUNCHER="$BUILD/no-werror" \
  -DCMAKE_CXX_COMPILER_LAUNCHER="$BUILD/no-werror" -DGLENMOOR_FUZZ=ON -DGLENMOOR_ASAN=ON \
  -DGLENMOOR_TESTS=OFF -DGLENMOOR_BENCH=OFF >/dev/null
names=()
for t in "${targets[@]}"; do names+=("${t%%|*}"); done
cmake --build "$BUILD" -j"$JOBS" --target "${names[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=0
for t in "${targets[@]}"; do
  name=${t%%|*}
  corpus=${t#*|}
  exe=$BUILD/bin/$name
  [ -x "$exe" ] || exe=$(find "$BUILD" -type f -name "$name" -perm -u+x | head -1)
  seeds=()
  [ -d "$corpus" ] && seeds=("$corpus")
  if [ $BRIEF -eq 1 ]; then
    echo "=== fuzz: $name (brief, over $corpus)"
    # New inputs go to a scratch directory: the checked-in corpus stays as it is.
    scratch=$(mktemp -d)
    if ! (cd "$scratch" && "$exe" -runs=2000 -seed=1 -max_len=4096 "$scratch" "${seeds[@]}" >"$scratch.log" 2>&1); then
      tail -40 "$scratch.log"
      failed=1
    else
      tail -1 "$scratch.log"
    fi
    rm -rf "$scratch" "$scratch.log"
  else
    echo "=== fuzz: $name for ${SECONDS_EACH}s (over $corpus)"
    found=$BUILD/found/$name
    mkdir -p "$found"
    (cd "$found" && "$exe" -max_total_time="$SECONDS_EACH" -max_len=65536 "$found" "${seeds[@]}") || failed=1
  fi
done
if [ $failed -ne 0 ]; then
  echo "=== fuzz: FAILED"
  exit 1
fi
echo "=== fuzz: all targets clean"
