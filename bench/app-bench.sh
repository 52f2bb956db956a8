#!/usr/bin/env bash
# Whole-app figures: headless speed against real time, peak memory headless and in the window, the
# window's first frame after start, and the idle window's CPU use. Needs a release build; the window parts
# run under Xvfb when no display is set.
#   bench/app-bench.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
app="$build/platform/desktop/quelmar"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

script="$root/tests/e2e/launch_to_welcome.script"
# The same script without its screenshots measures the app, not PNG encoding.
grep -v '^screenshot' "$script" > "$work/launch.script"

echo "== headless: launch to welcome"
/usr/bin/time -f "%e %M" -o "$work/time" "$app" --headless --data-dir "$work/d1" --script "$work/launch.script" \
  > /dev/null 2>&1
read -r seconds kilobytes < "$work/time"
game=$(awk '/^wait/ {s += $2} END {print s}' "$work/launch.script")
awk -v g="$game" -v s="$seconds" -v k="$kilobytes" \
  'BEGIN {printf "  %.1f s of game time in %.3f s: %.0fx real time; peak resident %.1f MB\n", g, s, g / (s > 0 ? s : 0.001), k / 1024}'

run_window() {
  if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; fi
}

echo "== window: first frame, memory, idle CPU"
# 14 s in the window: loading, then the language popup waiting for a tap (nothing animates); the idle
# figure is the CPU the process used between 9 s and 13 s.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
(
  run_window /usr/bin/time -f "%e %U %S %M" -o "$work/wtime" "$app" --data-dir "$work/d2" --run-for 14 \
    > "$work/window.log" 2>&1 || true
) &
sleep 9
pid=$(pgrep -n -f "quelmar --data-dir $work/d2" || true)
if [ -n "$pid" ]; then
  before=$(cpu_ticks "$pid"); sleep 4; after=$(cpu_ticks "$pid")
  awk -v b="$before" -v a="$after" -v hz="$(getconf CLK_TCK)" \
    'BEGIN {printf "  idle window: %.1f%% of one core\n", 100 * (a - b) / hz / 4}'
fi
wait
grep -o 'first frame on screen [0-9]* ms after start' "$work/window.log" | sed 's/^/  /' || echo "  (no first-frame line)"
read -r elapsed user sys kilobytes < "$work/wtime"
awk -v e="$elapsed" -v k="$kilobytes" 'BEGIN {printf "  peak resident in the window (%.0f s): %.1f MB\n", e, k / 1024}'
