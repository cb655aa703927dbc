#!/usr/bin/env bash
# Sets up the machine, builds the debug (sanitizer) build and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
werror=OFF
if [ -n "${CI:-}" ]; then werror=ON; fi
cmake --preset debug -DNF_WERROR="$werror" >/dev/null
cmake --build --preset debug -j "$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# SDL must never need a real display or sound card in the unit tests.
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
status=0
ctest --preset debug "$@" || status=1

# ctest gives every test its own process, which hides state that one test leaves for the
# next. Run each test binary whole as well, shuffled, with a seed printed so a failing order
# can be replayed (NF_TEST_SEED=<seed> bash scripts/test.sh).
seed="${NF_TEST_SEED:-$(( $(date +%s) % 100000 ))}"
echo "test binaries run whole, shuffled with --gtest_random_seed=$seed"
build=build/debug
export NF_TEST_TMP="$PWD/$build/test-tmp"
mkdir -p "$NF_TEST_TMP"
# The test binaries this build defines (not stale files left in the build folder).
mapfile -t binaries < <(ctest --preset debug --show-only=json-v1 | python3 -c '
import json, os, sys
seen = []
for t in json.load(sys.stdin).get("tests", []):
    cmd = t.get("command") or []
    if cmd and os.path.basename(cmd[0]).startswith("test_") and cmd[0] not in seen:
        seen.append(cmd[0])
print("\n".join(seen))')
if [ "${#binaries[@]}" -eq 0 ] || [ -z "${binaries[0]}" ]; then
  echo "no test binaries found to run whole"
  status=1
fi
failed=()
for bin in "${binaries[@]}"; do
  [ -n "$bin" ] || continue
  name="$(basename "$bin")"
  if (cd "$build" && "$bin" --gtest_brief=1 --gtest_shuffle --gtest_random_seed="$seed"); then
    echo "whole: $name passed"
  else
    echo "whole: $name FAILED (seed $seed)"
    failed+=("$name")
  fi
done
if [ "${#failed[@]}" -ne 0 ]; then
  echo "failed when run whole (seed $seed): ${failed[*]}"
  status=1
fi
exit "$status"
