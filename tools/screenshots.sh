#!/usr/bin/env bash
# Plays the scripts of tools/screenshots/ in the release build on SDL's offscreen driver and
# writes a PNG of every scene into DIR (default docs/screenshots): the start-up notice, the main
# menu with its free-coins offer, settings, the level grid, level 1 from the closed door to the
# level-complete and level-fail panels, both languages, the service buttons of two channels, and
# the window's cards for the ad and the simulated host's screens.
# It builds nothing: run `cmake --preset release && cmake --build --preset release -j12` first.
#
#   tools/screenshots.sh [DIR]
#
# Every run starts from a fresh save and a fixed seed, so the pictures come out the same each
# time. A script line the program ignores or refuses stops the whole run.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
scripts="$root/tools/screenshots"
program="$root/build/release/fridgefill"
out="${1:-$root/docs/screenshots}"

if [[ $# -gt 1 || "${1:-}" == -* ]]; then
  echo "usage: tools/screenshots.sh [DIR]" >&2
  exit 2
fi
if [[ ! -x "$program" ]]; then
  echo "screenshots: $program is missing; build it with" \
    "'cmake --preset release && cmake --build --preset release -j12'" >&2
  exit 1
fi
mkdir -p "$out"
out="$(cd "$out" && pwd)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# run NAME SCRIPT [OPTION...]: plays SCRIPT (with @OUT@ and @NAME@ filled in) from a fresh save.
run() {
  local name="$1" script="$2"
  shift 2
  local filled="$work/$name.script" log="$work/$name.log"
  sed -e "s|@OUT@|${out//|/\\|}|g" -e "s|@NAME@|$name|g" "$scripts/$script" >"$filled"
  echo "quit" >>"$filled"
  if ! env -u DISPLAY -u WAYLAND_DISPLAY "$program" --prefs "$work/$name.db" --seed 7 \
    --script "$filled" "$@" >"$log" 2>&1; then
    echo "screenshots: $script ($name) failed:" >&2
    grep -e '^\[script\]' -e '^\[error\]' "$log" >&2 || tail -n 5 "$log" >&2
    exit 1
  fi
  if grep -q '^\[script\]' "$log"; then
    echo "screenshots: $script ($name) has lines the program ignored:" >&2
    grep '^\[script\]' "$log" >&2
    exit 1
  fi
  local shot
  for shot in $(sed -n 's|^screenshot @OUT@/||p' "$scripts/$script"); do
    shot="${shot//@NAME@/$name}"
    [[ -s "$out/$shot" ]] || {
      echo "screenshots: $script ($name) wrote no $shot" >&2
      exit 1
    }
    echo "$out/$shot"
  done
}

# Without an ad to show, the window's stand-in ad card does not cover the result panels.
run zh-tour zh-tour.script --ads none
run zh-fail zh-fail.script --ads none
run en-tour en-tour.script --ads none
run en-fail en-fail.script --ads none
run en-win en-win.script --ads none
run ad ad.script
# vivo offers customer service and the age rating (a badge below 18); hw the language switch;
# oppo more games. Purchases are on for all three.
run vivo services.script --host sim --channel vivo --age 12 --order on
run hw services.script --host sim --channel hw --order on
run oppo services.script --host sim --channel oppo --age 18 --order on
# The window's stand-ins for the simulated host's screens: a video the host leaves to the player
# (so the card plays it), the host's pages, and a tip (rewarded videos off, so a locked level
# gives one).
run host host.script --host sim --sim-video manual
run host-tip host-tip.script --host sim --reward off
