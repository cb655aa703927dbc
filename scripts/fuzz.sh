#!/usr/bin/env bash
# Builds every libFuzzer target with the `fuzz` preset (clang, sanitizers) and runs each
# for the given number of seconds (default 60). New corpus entries are kept in
# fuzz-corpus/<name>; checked-in seeds are read from fuzz/seeds/<name>.
# Inputs go up to FUZZ_MAX_LEN bytes (default 65536: room for nesting some 30,000 deep).
# Exits non-zero when a target finds a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${FUZZ_BUILD_JOBS:-3}"
max_len="${FUZZ_MAX_LEN:-65536}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"

status=0
shopt -s nullglob
targets=(build/fuzz/fuzz/fuzz_*)
if [ "${#targets[@]}" -eq 0 ]; then
  echo "fuzz: no targets built" >&2
  exit 1
fi
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  name="$(basename "$target")"
  corpus="fuzz-corpus/${name#fuzz_}"
  seeds="fuzz/seeds/${name#fuzz_}"
  seed_args=()
  if [ -d "$seeds" ]; then seed_args=("$seeds"); fi
  mkdir -p "$corpus" "build/fuzz/artifacts/$name"
  echo "fuzz: running $name for ${seconds}s"
  if ! ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
      "$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="build/fuzz/artifacts/$name/" -print_final_stats=1 "$corpus" "${seed_args[@]}"; then
    echo "fuzz: $name FAILED (artifacts in build/fuzz/artifacts/$name)" >&2
    status=1
  fi
done
exit "$status"
