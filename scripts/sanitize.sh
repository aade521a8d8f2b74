#!/usr/bin/env bash
# Builds the update service's tests and the data layer's tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ (or $AMBREVO_ASAN_BUILD) and runs them offscreen.
# The first error a sanitizer reports ends the test that hit it, and the script fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${AMBREVO_ASAN_BUILD:-$root/build-asan}"
# Every test of tests/update and tests/db, by its file name.
tests=()
for t in "$root"/tests/update/tst_*.cpp "$root"/tests/db/tst_*.cpp; do
  tests+=("$(basename "$t" .cpp)")
done
jobs="${AMBREVO_JOBS:-$(nproc)}"
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_C_FLAGS=$flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" \
  "-DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
cmake --build "$build" --parallel "$jobs" --target "${tests[@]}"

# Leaks are not checked: the system libraries Qt loads keep allocations until the process ends.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=0:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
cd "$build"
pattern="^($(IFS='|'; echo "${tests[*]}"))\$"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$jobs" -R "$pattern"
