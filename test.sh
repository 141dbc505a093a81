#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in the normal build and
# once in the sanitizer build (address and undefined-behaviour checks). Set
# PETSHOP_SKIP_SANITIZERS=1 to run only the normal build.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs="$(nproc)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs" "$@"
if [ "${PETSHOP_SKIP_SANITIZERS:-0}" != "1" ]; then
  cmake --preset dev >/dev/null
  cmake --build build-dev
  ctest --test-dir build-dev --output-on-failure -j "$jobs" "$@"
fi
