#!/usr/bin/env bash
# Headless memory under repetition: the four item lists opened from home and left with their back
# buttons, WARMUP round trips (each the four lists) and then WARMUP + TRIPS, each on a fresh first launch;
# prints each run's peak resident memory and the growth, and fails when the growth is above LIMIT MiB.
# Both runs hold scripts of the same length (the shorter one ends in checks that cost nothing), so the
# growth is the app's, not that of the longer script's commands held in memory (about 0.7 MiB for 120 trips).
#   bench/headless-memory.sh BUILD_DIR [TRIPS=120] [WARMUP=10] [LIMIT=0.3]
set -euo pipefail
build=${1:?build folder, e.g. build/release}
trips=${2:-120}
warmup=${3:-10}
limit=${4:-0.3}
quelmar=$build/platform/desktop/quelmar
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A first launch to home with no interstitials in the way, then COUNT round trips, then checks of home
# up to as many commands as WARMUP + TRIPS round trips take.
script() {
  cat <<'HEAD'
remote inter_welcome false
remote inter_home_category false
remote inter_category_item false
remote inter_home false
wait 6.5
tap LanguagePopup/en-US
tap LanguagePopup/nextButton
wait 1.5
tap WelcomeView/nextButton
wait 1.5
expect-view SelectModeView
HEAD
  for ((i = 0; i < $1; ++i)); do
    for mode in StunGun Gun Bomb HairClipper; do
      printf 'tap SelectModeView/%s\nwait 1\nexpect-view SelectPreviewItemView\ntap SelectPreviewItemView/backButton\nwait 1\n' "$mode"
    done
  done
  for ((i = $1 * 20; i <= (warmup + trips) * 20; ++i)); do echo "expect-view SelectModeView"; done
}

peak() {
  script "$1" > "$work/trips-$1.script"
  /usr/bin/time -f "%M" -o "$work/time-$1" "$quelmar" --headless --data-dir "$work/data-$1" \
    --script "$work/trips-$1.script" > "$work/log-$1" 2>&1 || { echo "the run of $1 round trips failed:" >&2; tail -3 "$work/log-$1" >&2; exit 1; }
  tail -1 "$work/time-$1" | awk '{ printf "%.2f", $1 / 1024 }'
}

before=$(peak "$warmup")
after=$(peak $((warmup + trips)))
growth=$(awk -v a="$after" -v b="$before" 'BEGIN { printf "%.2f", a - b }')
echo "headless peak after $warmup round trips: $before MiB; after $((warmup + trips)): $after MiB; growth $growth MiB"
awk -v g="$growth" -v l="$limit" 'BEGIN { exit !(g <= l) }' || { echo "memory grows by more than $limit MiB" >&2; exit 1; }
