#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPETSHOP_TESTS=OFF -DPETSHOP_BENCH=OFF >/dev/null
cmake --build build --target petshop
exec ./build/petshop "$@"
