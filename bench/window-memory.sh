#!/usr/bin/env bash
# The window's peak memory after opening each of the four item lists under Xvfb: a first launch (headless)
# chooses the language, the second opens the window, taps past the welcome view (ads close themselves
# after a second), opens each mode's list and goes back with its back button. Prints "window peak after the four lists: N MiB"
# (VmHWM of the process).
#   bench/window-memory.sh BUILD_DIR   (QUELMAR_SHOTS=PREFIX also saves each list as PREFIX-Y.png)
set -euo pipefail
build=${1:?build folder, e.g. build/release}
here=$(cd "$(dirname "$0")/.." && pwd)
quelmar=$build/platform/desktop/quelmar
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$quelmar" --headless --data-dir "$work/data" --script "$here/tests/e2e/launch_to_welcome.script" >/dev/null

export QUELMAR_BIN=$quelmar QUELMAR_DATA=$work/data QUELMAR_SHOTS=${QUELMAR_SHOTS:-}
xvfb-run -a -s "-screen 0 1280x1100x24" bash -c '
  SDL_AUDIODRIVER=dummy "$QUELMAR_BIN" --data-dir "$QUELMAR_DATA" --ad-auto-close 1 >/dev/null 2>&1 &
  pid=$!
  sleep 8
  window=$(xdotool search --name "^Quelmar$" | head -1)
  xdotool mousemove --window "$window" 225 600 click 1
  sleep 4
  # The four tiles of home, top to bottom, in the 450 x 975 window.
  for y in 192 383 575 766; do
    xdotool mousemove --window "$window" 225 $y click 1
    sleep 4
    [ -n "${QUELMAR_SHOTS:-}" ] && import -window root "$QUELMAR_SHOTS-$y.png"
    # The back button of the list, top left.
    xdotool mousemove --window "$window" 40 36 click 1
    sleep 3
  done
  echo "window peak after the four lists: $(awk "/VmHWM/ { printf \"%.1f\", \$2 / 1024 }" /proc/$pid/status) MiB"
  kill $pid
  wait $pid || true
'
