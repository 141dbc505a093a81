#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window; every argument is
# passed on to the game (./play.sh --help lists them). It shares build/ with test.sh, so it
# keeps the tests switched on there and builds only the game.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPETSHOP_TESTS=ON -DPETSHOP_BENCH=ON >/dev/null
cmake --build build --target petshop
exec ./build/petshop "$@"
