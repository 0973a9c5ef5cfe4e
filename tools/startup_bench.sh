#!/usr/bin/env bash
# Start-up beside its floor. The game: process start to exit after its first painted frame
# (`fridgefill --frames 1`) with the settings a player has (no SDL variables, its own save in a
# temporary folder). The floor: bare_sdl, which opens the same 540x960 window with SDL's software
# renderer and framebuffer acceleration off, clears it, presents once and quits.
#
# Both run RUNS times (default 7), interleaved, on one virtual display (Xvfb, 1280x1024x24),
# after one run each that is not counted (it warms the file cache and writes the save). Wall
# time is taken around each run; peak memory is GNU time's "Maximum resident set size". The
# medians are printed with their ratios to the floor.
#
# Usage: tools/startup_bench.sh [BUILD_DIR]     (default build/release, built with bare_sdl)
#        CPU=N pins every run to core N; RUNS=N changes the number of runs; GAME=FILE measures
#        another build of the game against the same floor.
set -euo pipefail

build=${1:-build/release}
runs=${RUNS:-7}
game=${GAME:-$build/fridgefill}
bare=$build/bench/startup/bare_sdl
for f in "$game" "$bare"; do
  [ -x "$f" ] || { echo "startup_bench: $f is not built (cmake --build $build --target fridgefill bare_sdl)" >&2; exit 1; }
done
for tool in Xvfb /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "startup_bench: $tool is not installed (scripts/setup.sh)" >&2; exit 1; }
done

tmp=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

# One virtual display for every run, on a number Xvfb picks itself.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
  [ -s "$tmp/display" ] && break
  sleep 0.05
done
[ -s "$tmp/display" ] || { echo "startup_bench: Xvfb did not start" >&2; exit 1; }
display=":$(head -n1 "$tmp/display")"

pin=()
[ -n "${CPU:-}" ] && pin=(taskset -c "$CPU")

# A player's environment: a display and nothing that picks SDL's drivers.
player=(env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_RENDER_DRIVER
        -u SDL_FRAMEBUFFER_ACCELERATION -u SDL_AUDIODRIVER -u ALSOFT_DRIVERS "DISPLAY=$display")

# measure NAME COMMAND...: one run; appends "ms kb" to $tmp/NAME.
measure() {
  local name=$1 start end
  shift
  start=$EPOCHREALTIME
  if ! "${player[@]}" "${pin[@]}" /usr/bin/time -f %M -o "$tmp/rss" "$@" >"$tmp/out" 2>&1; then
    echo "startup_bench: $name failed:" >&2
    cat "$tmp/out" >&2
    exit 1
  fi
  end=$EPOCHREALTIME
  echo "$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f", (b - a) * 1000 }') $(tail -n1 "$tmp/rss")" >>"$tmp/$name"
}

run_game() { measure game "$game" --frames 1 --prefs "$tmp/prefs.db"; }
run_bare() { measure bare "$bare"; }

run_bare
run_game
: >"$tmp/game"
: >"$tmp/bare"
for _ in $(seq "$runs"); do
  run_bare
  run_game
done

# median FILE COLUMN
median() { cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

game_ms=$(median "$tmp/game" 1)
bare_ms=$(median "$tmp/bare" 1)
game_kb=$(median "$tmp/game" 2)
bare_kb=$(median "$tmp/bare" 2)
echo "start-up on $display, medians of $runs interleaved runs${CPU:+ on core $CPU}"
echo "  game (runs, ms): $(cut -d' ' -f1 "$tmp/game" | tr '\n' ' ')"
echo "  bare (runs, ms): $(cut -d' ' -f1 "$tmp/bare" | tr '\n' ' ')"
awk -v gm="$game_ms" -v bm="$bare_ms" -v gk="$game_kb" -v bk="$bare_kb" 'BEGIN {
  printf "%-10s %12s %12s %8s %8s\n", "", "fridgefill", "bare_sdl", "ratio", "target"
  printf "%-10s %12.1f %12.1f %7.2fx %7.1fx\n", "time ms", gm, bm, gm / bm, 1.3
  printf "%-10s %12.1f %12.1f %7.2fx %7.1fx\n", "peak MB", gk / 1024, bk / 1024, gk / bk, 2.0
}'
