#!/usr/bin/env bash
# The window's CPU use on each screen under Xvfb (bench/window-mode.sh per mode), RUNS runs each, and
# the medians: prints "MODE: CPU median N % of a core (runs: ...), peak median M MiB" (the peak is
# window-memory.sh's figure, taken from the same runs).
#   bench/window-cpu.sh BUILD_DIR [MODE...]   (default: home held-taser auto-fire clipper explosion)
# RUNS=5 by default; QUELMAR_CPUS=LIST pins the window to those cores (quieter figures on a busy machine).
set -euo pipefail
build=${1:?build folder, e.g. build/release}
shift
here=$(cd "$(dirname "$0")" && pwd)
modes=("$@")
[ ${#modes[@]} -gt 0 ] || modes=(home held-taser auto-fire clipper explosion)
runs=${RUNS:-5}
for mode in "${modes[@]}"; do
  figures=()
  peaks=()
  for ((i = 0; i < runs; ++i)); do
    line=$("$here/window-mode.sh" "$build" "$mode")
    figures+=("$(sed -n 's/.*CPU \([0-9.]*\) %.*/\1/p' <<< "$line")")
    peaks+=("$(sed -n 's/.*peak \([0-9.]*\) MiB.*/\1/p' <<< "$line")")
  done
  median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
  echo "$mode: CPU median $(median "${figures[@]}") % of a core (runs: ${figures[*]}), peak median $(median "${peaks[@]}") MiB"
done
