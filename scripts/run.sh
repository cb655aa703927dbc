#!/usr/bin/env bash
# Sets up the machine, builds the release build and starts the game.
# Any arguments are passed to notefall (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target notefall
exec ./build/release/notefall "$@"
