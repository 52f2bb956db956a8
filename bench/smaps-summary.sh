#!/usr/bin/env bash
# Sums a /proc/PID/smaps copy (bench/window-mode.sh with QUELMAR_SMAPS) into what is resident: the heap and
# other anonymous memory, the program's own files, and the mapped libraries, with the largest libraries.
#   bench/smaps-summary.sh SMAPS_FILE [LIBRARY_PATTERN]   (pattern: an awk regex picking libraries to total,
#   e.g. 'libav|libsw|libx26|libvpx'; default: every library not among the process's first)
set -euo pipefail
file=${1:?smaps file}
pattern=${2:-}
awk -v pattern="$pattern" '
  /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : "[anonymous]" ; next }
  /^Rss:/ {
    kind = (name ~ /^\[heap\]$/) ? "heap" : (name ~ /^\[/ || name == "[anonymous]") ? "anonymous" : \
           (name ~ /\.so/) ? "libraries" : "files"
    total[kind] += $2; all += $2; byName[name] += $2
    if (pattern != "" && name ~ pattern) picked += $2
  }
  END {
    printf "resident %.1f MiB: heap %.1f, other anonymous %.1f, libraries %.1f, other files %.1f\n", all / 1024,
      total["heap"] / 1024, total["anonymous"] / 1024, total["libraries"] / 1024, total["files"] / 1024
    if (pattern != "") printf "libraries matching %s: %.1f MiB\n", pattern, picked / 1024
    for (n in byName) if (n ~ /\.so/) printf "%8.1f MiB %s\n", byName[n] / 1024, n | "sort -rn | head -12"
  }' "$file"
