#!/usr/bin/env bash
# The window's CPU use on the home screen under Xvfb: a first launch (headless) chooses the language, the
# second opens the window, taps past the welcome view (ads close themselves after a second), and the
# process's CPU time is read from /proc over SECONDS seconds on home. Prints "window CPU on home: N %".
#   bench/window-cpu.sh BUILD_DIR [SECONDS]
set -euo pipefail
build=${1:?build folder, e.g. build/release}
seconds=${2:-20}
here=$(cd "$(dirname "$0")/.." && pwd)
quelmar=$build/platform/desktop/quelmar
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$quelmar" --headless --data-dir "$work/data" --script "$here/tests/e2e/launch_to_welcome.script" >/dev/null

export QUELMAR_BIN=$quelmar QUELMAR_DATA=$work/data QUELMAR_SECONDS=$seconds
xvfb-run -a -s "-screen 0 1280x1100x24" bash -c '
  SDL_AUDIODRIVER=dummy "$QUELMAR_BIN" --data-dir "$QUELMAR_DATA" --ad-auto-close 1 &
  pid=$!
  sleep 8
  window=$(xdotool search --name "^Quelmar$" | head -1)
  xdotool mousemove --window "$window" 225 600 click 1
  sleep 6
  ticks=$(getconf CLK_TCK)
  read -r -a before < /proc/$pid/stat
  sleep "$QUELMAR_SECONDS"
  read -r -a after < /proc/$pid/stat
  used=$(( (after[13] + after[14]) - (before[13] + before[14]) ))
  echo "window CPU on home: $(awk -v u=$used -v t=$ticks -v s=$QUELMAR_SECONDS "BEGIN { printf \"%.1f\", 100 * u / t / s }") %"
  kill $pid
  wait $pid || true
'
