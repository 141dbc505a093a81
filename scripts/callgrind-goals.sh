#!/usr/bin/env bash
# The performance goals, each measured on this build and shown against the figure it was set
# against. Instruction counts come from callgrind, which the machine's load does not move; goals
# in time or memory are measured with the build's own benchmarks (medians of repetitions) or, for
# the boot, with runs paired against another build when one is given.
#
#   scripts/callgrind-goals.sh [--build DIR] [--before DIR] [GOAL...]
#
# GOAL is one of boot, dialog, frame, level, route, ui (all of them by default). DIR is a build
# folder holding petshop and petshop_bench (default: build). --before names a build to pair the
# boot with (for example a copy of the last release's petshop, with its data folder beside it).
# Needs valgrind (apt-get install valgrind).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build
before=""
goals=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --before) before="$2"; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) goals+=("$1"); shift ;;
  esac
done
[ ${#goals[@]} -gt 0 ] || goals=(boot dialog frame level route ui)
command -v valgrind >/dev/null || { echo "callgrind-goals: valgrind is missing (apt-get install valgrind)" >&2; exit 1; }
work="$(mktemp -d /tmp/callgrind-goals-XXXXXX)"
trap 'rm -rf "$work"' EXIT

# Calls of the functions whose full name matches the regular expression PATTERN (anchor it with ^,
# or a function's lambdas match too) and the instructions they took (inclusive),
# from the call edges of a callgrind file written with --compress-strings=no --compress-pos=no:
# "CALLS IR_PER_CALL IR_TOTAL".
per_call() {
  awk -v pat="$2" '
    /^fn=/ { fn = substr($0, 4); next }
    /^cfn=/ { cfn = substr($0, 5); next }
    /^calls=/ { split(substr($0, 7), c, " "); pending = c[1]; want = cfn ~ pat && fn !~ pat; next }
    pending != "" { if (want) { calls += pending; ir += $2 } pending = ""; next }
    END { if (calls > 0) printf "%d %.0f %.0f\n", calls, ir / calls, ir; else print "0 0 0" }
  ' "$1"
}

# Total instructions of a callgrind run.
total_ir() { awk '/^(summary|totals):/ { print $2; exit }' "$1"; }

callgrind() {  # OUT COMMAND...
  local out="$1"; shift
  valgrind --tool=callgrind --compress-strings=no --compress-pos=no --callgrind-out-file="$out" "$@" \
    >"$out.log" 2>&1
}

commas() { printf '%.0f' "$1" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta'; }
row() { printf '%-58s %16s %16s %14s  %s\n' "$@"; }
header() {
  echo
  echo "== $1"
  row "measure" "figure set against" "this build" "goal" ""
}
verdict() {  # VALUE LIMIT [le|ge]
  awk -v v="$1" -v l="$2" -v k="${3:-le}" 'BEGIN { ok = (k == "le") ? (v <= l) : (v >= l); print ok ? "met" : "NOT MET" }'
}
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

# A benchmark's median real time per iteration, in the benchmark's unit, over repetitions.
bench_median() {  # FILTER REPETITIONS [COUNTER]
  "$build/petshop_bench" --benchmark_filter="$1" --benchmark_repetitions="$2" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, -v col="${3:-real_time}" '
      NR == 1 || /^name/ { for (i = 1; i <= NF; i++) if ($i == col || $i == "\"" col "\"") c = i; next }
      /_median"?,/ { print $1 "," $c }'
}

boot() {
  header "headless boot to the title (petshop --headless --frames 60, fresh data folder)"
  local out="$work/boot.cg"
  rm -rf "$work/boot-data"
  callgrind "$out" "$build/petshop" --headless --frames 60 --data-dir "$work/boot-data"
  local total emoji
  total=$(total_ir "$out")
  read -r _ _ emoji < <(per_call "$out" "^TTF_RenderUTF8_Blended$")
  row "instructions, whole process" "443,133,894" "$(commas "$total")" "" ""
  row "  of which rasterising emoji glyphs" "295,358,197" "$(commas "$emoji")" "0" "$(verdict "$emoji" 0)"
  # Wall time and peak memory, paired run by run with the other build when there is one.
  local runs=7 mine=() theirs=()
  for i in $(seq $runs); do
    for side in mine theirs; do
      local exe="$build/petshop"
      if [ $side = theirs ]; then [ -n "$before" ] || continue; exe="$before/petshop"; fi
      rm -rf "$work/boot-data"
      local start end
      start=$(date +%s%N)
      /usr/bin/time -f "%M" -o "$work/time" "$exe" --headless --frames 60 --data-dir "$work/boot-data" >/dev/null 2>&1
      end=$(date +%s%N)
      local sample="$(((end - start) / 1000)) $(cat "$work/time")"
      if [ $side = mine ]; then mine+=("$sample"); else theirs+=("$sample"); fi
    done
  done
  local wall rss
  wall=$(printf '%s\n' "${mine[@]}" | awk '{ printf "%.0f\n", $1 / 1000 }' | median)
  rss=$(printf '%s\n' "${mine[@]}" | awk '{ print $2 / 1024 }' | median)
  local was_wall="217 (issue)" was_rss="42.7 (issue)"
  if [ -n "$before" ]; then
    was_wall="$(printf '%s\n' "${theirs[@]}" | awk '{ printf "%.0f\n", $1 / 1000 }' | median) (paired)"
    was_rss="$(printf '%s\n' "${theirs[@]}" | awk '{ printf "%.1f\n", $2 / 1024 }' | median) (paired)"
  fi
  row "wall time, ms (median of $runs)" "$was_wall" "$wall" "<= 100" "$(verdict "$wall" 100)"
  row "peak resident memory, MiB (median of $runs)" "$was_rss" "$(printf '%.1f' "$rss")" "<= 35" "$(verdict "$rss" 35)"
}

for goal in "${goals[@]}"; do
  case "$goal" in
    boot) boot ;;
    *) echo "callgrind-goals: unknown goal '$goal'" >&2; exit 2 ;;
  esac
done
