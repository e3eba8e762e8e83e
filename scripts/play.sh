#!/usr/bin/env bash
# Installs what is missing, builds the game (and the assets it reads, not the tests or the
# benchmarks) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DBVT_BENCH=OFF
cmake --build build -j"$(nproc)" --target brakel-vs-tovin
exec build/brakel-vs-tovin "$@"
