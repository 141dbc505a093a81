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

# Medians over repetitions of the benchmarks matching FILTER: one line per benchmark,
# "NAME,VALUE...,TIME_UNIT", a value for each column named in COLUMNS (default: real_time).
bench_median() {  # FILTER REPETITIONS [COLUMNS]
  "$build/petshop_bench" --benchmark_filter="$1" --benchmark_repetitions="$2" \
    --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
    python3 -c '
import json, sys
cols = sys.argv[1].split()
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") != "median" or b.get("error_occurred"):
        continue
    print(",".join([b["run_name"]] + [str(b.get(c, "")) for c in cols] + [b.get("time_unit", "")]))
' "${3:-real_time}"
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

# Callgrind over one benchmark of the build: OUT FILTER [CALLGRIND OPTION...]
bench_callgrind() {
  local out="$1" filter="$2"; shift 2
  callgrind "$out" "$@" "$build/petshop_bench" --benchmark_filter="$filter" --benchmark_min_time=0.2
}

dialog() {
  header "opening and closing a dialog screen (BM_OpenAndCloseDialog, instructions per cycle)"
  local out="$work/dialog.cg" calls ir unwind
  bench_callgrind "$out" '^BM_OpenAndCloseDialog$'
  read -r calls ir _ < <(per_call "$out" "^[(]anonymous namespace[)]::OpenAndCloseOnce[(]")
  read -r _ _ unwind < <(per_call "$out" "^_Unwind_RaiseException$")
  row "instructions per open and close ($calls cycles)" "558,700" "$(commas "$ir")" "<= 300,000" "$(verdict "$ir" 300000)"
  row "  exceptions thrown, instructions in all" "164,000 a cycle" "$(commas "$unwind")" "0" "$(verdict "$unwind" 0)"
}

frame() {
  header "a busy level's frame headless (BM_BusyLevelFrame: level 11 of pet_shop_002, ten clients or more)"
  local out="$work/frame.cg" calls ir
  # Only what runs inside the measured frames is counted.
  bench_callgrind "$out" '^BM_BusyLevelFrame' "--toggle-collect=(anonymous namespace)::BusyFrame(*"
  read -r calls _ _ < <(per_call "$out" "^[(]anonymous namespace[)]::BusyFrame[(]")
  [ "$calls" -gt 0 ] || calls=600  # the benchmark's fixed iterations
  ir=$(awk -v t="$(total_ir "$out")" -v c="$calls" 'BEGIN { printf "%.0f", t / c }')
  # The test player's deciding what to tap is not the game's work (its taps are).
  local player press game
  read -r _ _ player < <(per_call "$out" "^Voredude::QA::AutoPlayer::Update[(]")
  read -r _ _ press < <(per_call "$out" "^Voredude::QA::AutoPlayer::Press[(]")
  game=$(awk -v a="$ir" -v p="$player" -v t="$press" -v c="$calls" 'BEGIN { printf "%.0f", a - (p - t) / (c > 0 ? c : 1) }')
  row "instructions per frame ($calls frames)" "~600,000" "$(commas "$ir")" "" ""
  row "  of which the game (the test player's planning left out)" "" "$(commas "$game")" "" ""
  local us planning
  IFS=, read -r _ us planning _ < <(bench_median '^BM_BusyLevelFrame' 5 "game_us planning_us")
  us=$(printf '%.1f' "$us")
  planning=$(printf '%.1f' "$planning")
  row "wall time of the game's frame, us (median of 5)" "120-210 (whole frame)" "$us" "<= 50" "$(verdict "$us" 50)"
  row "  the test player's planning beside it, us" "" "$planning" "" ""
}

level() {
  header "a whole level headless (BM_WholeLevelHeadless: the first level of pet_shop_002)"
  # Instructions of the level itself (the boot before it left out). The benchmark plays on the
  # test player's clock with a fixed seed, so this run plays the same frames as a native one.
  local out="$work/level.cg" ir player press cgseconds
  bench_callgrind "$out" '^BM_WholeLevelHeadless' "--toggle-collect=(anonymous namespace)::PlayToTheEnd(*"
  ir=$(total_ir "$out")
  read -r _ _ player < <(per_call "$out" "^Voredude::QA::AutoPlayer::Update[(]")
  read -r _ _ press < <(per_call "$out" "^Voredude::QA::AutoPlayer::Press[(]")
  cgseconds=$(grep -o 'game_seconds=[0-9.]*' "$out.log" | head -1 | cut -d= -f2)
  if [ -z "$cgseconds" ]; then
    row "instructions of the level" "647,800,000 (66.7 s)" "$(grep -o 'ERROR.*' "$out.log" | head -1)" "" "NOT MET"
  else
    local planning perSecond
    planning=$(awk -v p="$player" -v t="$press" 'BEGIN { printf "%.0f", p - t }')
    perSecond=$(awk -v i="$ir" -v s="$cgseconds" 'BEGIN { printf "%.0f", i / s }')
    row "instructions of the level ($cgseconds game s)" "647,800,000 (66.7 s)" "$(commas "$ir")" "" ""
    row "  of which the test player's planning" "249,200,000 (its Update)" "$(commas "$planning")" "" ""
    row "  instructions per game second" "9,712,000" "$(commas "$perSecond")" "" ""
  fi
  local rate own share seconds
  IFS=, read -r _ rate own share seconds _ < <(bench_median '^BM_WholeLevelHeadless' 5 \
    "game_s_per_wall_s game_only_s_per_wall_s planning_share game_seconds")
  rate=$(printf '%.0f' "$rate")
  own=$(printf '%.0f' "$own")
  share=$(awk -v s="$share" 'BEGIN { printf "%.0f", s * 100 }')
  seconds=$(printf '%.1f' "$seconds")
  row "game seconds per wall-clock second (median of 5)" "229 (181-383)" "$rate" ">= 1000" "$(verdict "$rate" 1000 ge)"
  row "  the same without the test player's planning" "" "$own" "" ""
  row "  the test player's planning, % of the wall time" "" "$share" "" ""
  row "  the level's length, game seconds" "65" "$seconds" "" ""
}

route() {
  header "route search (every BM_Route* layout, median of 5 real times)"
  local worst=0
  while IFS=, read -r name value unit; do
    local us
    us=$(awk -v v="$value" -v u="$unit" 'BEGIN { printf "%.1f", (u == "ns") ? v / 1000 : (u == "ms") ? v * 1000 : v }')
    row "$name, us" "" "$us" "<= 50" "$(verdict "$us" 50)"
    worst=$(awk -v a="$worst" -v b="$us" 'BEGIN { print (b > a) ? b : a }')
  done < <(bench_median '^BM_Route' 5)
  row "slowest layout, us" "2,410 (inexact grid of 544)" "$worst" "<= 50" "$(verdict "$worst" 50)"
}

ui() {
  header "UI screen of about 500 nodes: frames advanced as in the game, forced full passes apart (ms)"
  local was
  while IFS=, read -r name value _; do
    case "$name" in
      BM_UiLayout) was="0.19 before the layout skip" ;;
      BM_UiLayoutForced) was="1.58 (what BM_UiLayout timed)" ;;
      *) was="" ;;
    esac
    row "$name" "$was" "$(awk -v v="$value" 'BEGIN { printf "%.3f", v }')" "" ""
  done < <(bench_median '^BM_Ui' 5)
}

for goal in "${goals[@]}"; do
  case "$goal" in
    boot) boot ;;
    dialog) dialog ;;
    frame) frame ;;
    level) level ;;
    route) route ;;
    ui) ui ;;
    *) echo "callgrind-goals: unknown goal '$goal'" >&2; exit 2 ;;
  esac
done
