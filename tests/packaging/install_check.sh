#!/usr/bin/env bash
# Installs the build into a scratch prefix and runs the installed program from elsewhere: it
# must find its assets in the installed data folder, and a lone copy of the program must say
# it cannot find them instead of reaching back into the build or source tree.
set -euo pipefail
build_dir=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build_dir" --prefix "$scratch/prefix" >/dev/null
cd "$scratch"
out=$("$scratch/prefix/bin/fridgefill" --headless --frames 2 --prefs "$scratch/prefs.db")
grep -qx '\[scene\] health' <<<"$out" || { echo "installed program did not start: $out"; exit 1; }
[ -f "$scratch/prefix/share/fridgefill/assets/levels/level1.json" ] || { echo "levels not installed"; exit 1; }
# The Java host's classes are installed beside the assets, and the installed program finds them.
if [ -f "$build_dir/java/fridgefill-host.jar" ]; then
  out=$("$scratch/prefix/bin/fridgefill" --headless --frames 2 --host jvm --prefs "$scratch/jvm.db")
  grep -qx '\[host\] getReward' <<<"$out" || { echo "installed --host jvm did not answer: $out"; exit 1; }
fi

mkdir "$scratch/lone"
cp "$scratch/prefix/bin/fridgefill" "$scratch/lone/"
set +e
err=$("$scratch/lone/fridgefill" --headless --frames 1 --prefs "$scratch/prefs.db" 2>&1 >/dev/null)
status=$?
set -e
[ "$status" -eq 2 ] || { echo "a lone program exited with $status"; exit 1; }
grep -q "cannot find the game's assets" <<<"$err" || { echo "unexpected message: $err"; exit 1; }
echo "installed copy runs; a lone copy reports missing assets"
