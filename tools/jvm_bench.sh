#!/usr/bin/env bash
# Start-up and peak memory of the Java host beside the simulated one: `fridgefill --headless
# --frames 1` on a fresh save with `--host sim` and with `--host jvm`, RUNS (default 7) runs of
# each, interleaved; prints the medians (milliseconds from start to exit, peak resident KB).
set -euo pipefail
build=${1:-build/release}
runs=${RUNS:-7}
program="$build/fridgefill"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

for ((i = 0; i < runs; i++)); do
  for host in sim jvm; do
    rm -f "$scratch"/prefs.db*
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$scratch/mem" "$program" --headless --frames 1 --host "$host" \
      --prefs "$scratch/prefs.db" >/dev/null
    end=$(date +%s%N)
    echo $(((end - start) / 1000)) >>"$scratch/$host.us"
    cat "$scratch/mem" >>"$scratch/$host.kb"
  done
done
for host in sim jvm; do
  us=$(median <"$scratch/$host.us")
  kb=$(median <"$scratch/$host.kb")
  printf '%s: start to exit %d.%03d ms, peak memory %d KB (medians of %d)\n' \
    "$host" $((us / 1000)) $((us % 1000)) "$kb" "$runs"
done
