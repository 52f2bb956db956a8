#!/usr/bin/env bash
# The window's peak memory (VmHWM) on each screen under Xvfb (bench/window-mode.sh per mode), RUNS runs
# each, and the median: prints "MODE: peak median N MiB (runs: ...)". The mode "lists" opens the four item
# lists from home and goes back from each.
#   bench/window-memory.sh BUILD_DIR [MODE...]   (default: lists held-taser auto-fire clipper explosion)
# RUNS=5 by default; QUELMAR_CPUS=LIST pins the window to those cores.
set -euo pipefail
build=${1:?build folder, e.g. build/release}
shift
here=$(cd "$(dirname "$0")" && pwd)
modes=("$@")
[ ${#modes[@]} -gt 0 ] || modes=(lists held-taser auto-fire clipper explosion)
runs=${RUNS:-5}
for mode in "${modes[@]}"; do
  figures=()
  for ((i = 0; i < runs; ++i)); do
    figures+=("$("$here/window-mode.sh" "$build" "$mode" | sed -n 's/.*peak \([0-9.]*\) MiB.*/\1/p')")
  done
  median=$(printf '%s\n' "${figures[@]}" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  echo "$mode: peak median $median MiB (runs: ${figures[*]})"
done
