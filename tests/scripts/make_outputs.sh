#!/bin/sh
# Writes NAME.out beside each NAME.script (or those named) from a headless run on a fresh save,
# with the options the script's first line gives: `sh tests/scripts/make_outputs.sh [NAME...]`
# (FF_BIN names another program than the debug build's).
# Read each new .out before committing it: it is what the CTest and the browser tests expect.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=${FF_BIN:-$here/../../build/debug/fridgefill}
[ -x "$bin" ] || { echo "make_outputs: no program at $bin (build the debug preset first)" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if [ $# -eq 0 ]; then set -- "$here"/*.script; fi
for script in "$@"; do
  case $script in */*) ;; *) script=$here/$script ;; esac
  case $script in *.script) ;; *) script=$script.script ;; esac
  name=$(basename "$script" .script)
  args=$(sed -n '1s/^# args://p' "$script")
  rm -f "$tmp"/prefs.db*
  status=0
  # shellcheck disable=SC2086 # the args line is words by design
  "$bin" --headless --script "$script" --prefs "$tmp/prefs.db" $args >"$here/$name.out" || status=$?
  echo "$name: exit status $status, $(wc -l <"$here/$name.out") lines"
done
