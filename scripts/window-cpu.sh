#!/usr/bin/env bash
# The processor time the game's window process takes while the test player plays a level: the
# share of one core (user and system time of all its threads, the renderer's included) over a
# stretch of a level. Without DISPLAY it starts its own virtual screen (Xvfb, software GL).
#
#   scripts/window-cpu.sh [--exe PATH] [--seconds N] [--warmup N]
#
# Needs Xvfb (apt-get install xvfb) when no display is given.
set -euo pipefail
cd "$(dirname "$0")/.."

exe=build/petshop
seconds=20
warmup=25  # boot, consent, Play, into the first level
while [ $# -gt 0 ]; do
  case "$1" in
    --exe) exe="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --warmup) warmup="$2"; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) echo "window-cpu: unknown option '$1'" >&2; exit 2 ;;
  esac
done
work="$(mktemp -d /tmp/window-cpu-XXXXXX)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
  display=":$((90 + RANDOM % 100))"
  Xvfb "$display" -screen 0 1080x1920x24 >/dev/null 2>&1 &
  pids+=("$!")
  export DISPLAY="$display"
  sleep 1
fi
"$exe" --autoplay --seed 1 --data-dir "$work/data" >"$work/log" 2>&1 &
game=$!
pids+=("$game")
ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
sleep "$warmup"
grep -q 'Beginning level' "$work/log" || echo "window-cpu: warning: no level has begun yet" >&2
start=$(ticks)
sleep "$seconds"
end=$(ticks)
hz=$(getconf CLK_TCK)
awk -v t=$((end - start)) -v hz="$hz" -v s="$seconds" 'BEGIN { printf "window process: %.1f %% of one core over %d s of a level\n", 100 * t / hz / s, s }'
grep -c 'Taps' "$work/log" | awk '{ print "test player taps so far: " $1 }'
