#!/usr/bin/env bash
# One screen of the app in the window under Xvfb, reached and held by bench/modes/MODE.script: prints
# "MODE: CPU N % of a core, peak M MiB", the process's CPU time (user and system, all its threads) between
# the script's marks "measure" and "end" over the wall time between them, and its peak resident memory
# (VmHWM) when the stretch ends. Used by window-cpu.sh and window-memory.sh.
#   bench/window-mode.sh BUILD_DIR MODE
# QUELMAR_CPUS=LIST pins the window (and its threads) to those cores with taskset. QUELMAR_SMAPS=FILE keeps
# the process's /proc/PID/smaps at the marks in FILE.measure and FILE.end (bench/smaps-summary.sh sorts it).
set -euo pipefail
build=${1:?build folder, e.g. build/release}
mode=${2:?mode: one of the scripts in bench/modes}
here=$(cd "$(dirname "$0")" && pwd)
script=$here/modes/$mode.script
[ -f "$script" ] || { echo "no such mode: $mode ($script)" >&2; exit 2; }
quelmar=$(cd "$build" && pwd)/platform/desktop/quelmar
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

export QUELMAR_SMAPS=${QUELMAR_SMAPS:+$(realpath -m "$QUELMAR_SMAPS")}
export QUELMAR_BIN=$quelmar QUELMAR_WORK=$work QUELMAR_SCRIPT=$script QUELMAR_MODE=$mode
export QUELMAR_PIN=${QUELMAR_CPUS:+taskset -c $QUELMAR_CPUS}
xvfb-run -a -s "-screen 0 1280x1100x24" bash -c '
  cd "$QUELMAR_WORK"
  SDL_AUDIODRIVER=dummy $QUELMAR_PIN "$QUELMAR_BIN" --data-dir "$QUELMAR_WORK/data" --ad-auto-close 1 \
    --script "$QUELMAR_SCRIPT" --trace "$QUELMAR_WORK/trace.jsonl" >"$QUELMAR_WORK/log" 2>&1 &
  pid=$!
  # Waits for a mark in the trace, at most 60 s; then prints the CPU ticks, the time and the peak (MiB).
  at_mark() {
    for _ in $(seq 3000); do
      if grep -q "\"text\":\"$1\"" "$QUELMAR_WORK/trace.jsonl" 2>/dev/null; then
        read -r -a stat < /proc/$pid/stat
        if [ -n "$QUELMAR_SMAPS" ]; then cat /proc/$pid/smaps > "$QUELMAR_SMAPS.$1"; fi
        echo "$(( stat[13] + stat[14] )) $(date +%s.%N) $(awk "/VmHWM/ { printf \"%.1f\", \$2 / 1024 }" /proc/$pid/status)"
        return 0
      fi
      kill -0 $pid 2>/dev/null || break
      sleep 0.02
    done
    echo "the window never reached the mark \"$1\"; its log:" >&2
    cat "$QUELMAR_WORK/log" >&2
    return 1
  }
  marks=$(at_mark measure) || exit 1
  read -r before start _ <<< "$marks"
  marks=$(at_mark end) || exit 1
  read -r after end peak <<< "$marks"
  wait $pid || { echo "the window ended with an error; its log:" >&2; cat "$QUELMAR_WORK/log" >&2; exit 1; }
  awk -v u=$(( after - before )) -v t=$(getconf CLK_TCK) -v s=$start -v e=$end -v m="$QUELMAR_MODE" -v p=$peak \
    "BEGIN { printf \"%s: CPU %.1f %% of a core, peak %s MiB\n\", m, 100 * u / t / (e - s), p }"
'
