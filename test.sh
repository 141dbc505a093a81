#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything and runs every test: once
# in the normal build and once in the sanitizer build (address and undefined-behaviour checks).
# Set PETSHOP_SKIP_SANITIZERS=1 to run only the normal build.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
jobs="$(nproc)"

# Each step says how long it took: wall time and the CPU time of the commands it ran (user +
# system). `times` must run in this shell itself, not in a command substitution's subshell.
times_file="$(mktemp)"
trap 'rm -f "$times_file"' EXIT
step() {
  local now cpu
  now=$SECONDS
  times >"$times_file"
  cpu="$(tail -n 1 "$times_file" | awk '{
    total = 0
    for (i = 1; i <= 2; i++) { split($i, p, "m"); total += p[1] * 60 + p[2] }
    printf "%.0f", total }')"
  if [ -n "${step_name:-}" ]; then
    echo "test.sh: ${step_name}: $((now - step_wall)) s wall, $((cpu - step_cpu)) s CPU" >&2
  fi
  step_name="${1:-}"
  step_wall=$now
  step_cpu=$cpu
}

step "formatting"
# Every tracked source file must match .clang-format.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t sources < <(git ls-files '*.h' '*.cpp')
  if [ ${#sources[@]} -gt 0 ] && ! clang-format --dry-run --Werror "${sources[@]}"; then
    echo "test.sh: the files above do not match .clang-format (fix: clang-format -i FILE)" >&2
    exit 1
  fi
  # g++ 12 destroys a lambda or a braced temporary made inside a co_await expression twice.
  ./scripts/check-coawait.sh
else
  echo "test.sh: not a git checkout, formatting not checked" >&2
fi

# The tests are switched on explicitly: play.sh shares this build folder. A run that finds no
# test fails rather than passing on nothing.
step "build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPETSHOP_TESTS=ON -DPETSHOP_BENCH=ON >/dev/null
cmake --build build
step "tests"
ctest --test-dir build --no-tests=error --output-on-failure -j "$jobs" "$@"
if [ "${PETSHOP_SKIP_SANITIZERS:-0}" != "1" ]; then
  step "sanitizer build"
  cmake --preset dev >/dev/null
  cmake --build build-dev
  step "sanitizer tests"
  ctest --test-dir build-dev --no-tests=error --output-on-failure -j "$jobs" "$@"
fi
step
echo "test.sh: all passed in ${SECONDS} s" >&2
