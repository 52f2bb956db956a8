#!/usr/bin/env bash
# The window's first painted frame on a first launch (a fresh data folder), under Xvfb: the window's own
# report "first frame on screen N ms after start", counted from the program's start (its static
# initialisation, right after exec), RUNS runs, and the median.
#   bench/first-frame.sh BUILD_DIR   (RUNS=7 by default; QUELMAR_CPUS=LIST pins the window to those cores)
set -euo pipefail
build=${1:?build folder, e.g. build/release}
quelmar=$(cd "$build" && pwd)/platform/desktop/quelmar
runs=${RUNS:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pin=${QUELMAR_CPUS:+taskset -c $QUELMAR_CPUS}
figures=()
for ((i = 0; i < runs; ++i)); do
  xvfb-run -a -s "-screen 0 1280x1100x24" env SDL_AUDIODRIVER=dummy $pin "$quelmar" --data-dir "$work/data-$i" \
    --run-for 0.5 > "$work/log-$i" 2>&1 || { echo "the window failed:" >&2; tail -3 "$work/log-$i" >&2; exit 1; }
  figures+=("$(sed -n 's/.*first frame on screen \([0-9]*\) ms after start.*/\1/p' "$work/log-$i")")
done
median=$(printf '%s\n' "${figures[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
echo "first frame: median $median ms after start (runs: ${figures[*]})"
