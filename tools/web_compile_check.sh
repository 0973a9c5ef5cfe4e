#!/bin/sh
# Compiles every shared source the browser build uses with em++ (syntax only) and prints each
# file that fails. app/app.cpp and app/platform_services.cpp are left out: they open the SQLite
# store and save lock, and the browser has its own entry point.
# Usage: tools/web_compile_check.sh REPO_ROOT
root=${1:?usage: $0 REPO_ROOT}
cd "$root" || exit 2
# nlohmann-json alone, so that no host header reaches emscripten's.
json=$(mktemp -d) || exit 2
trap 'rm -rf "$json"' EXIT
ln -s /usr/include/nlohmann "$json/nlohmann"
export NODE_PATH=/usr/share/nodejs
failed=0
for f in $(find engine game scenes -name '*.cpp' | sort) app/*.cpp backends/common/*.cpp \
  backends/headless/*.cpp ports/audio_openal/*.cpp; do
  case $f in app/app.cpp | app/platform_services.cpp) continue ;; esac
  if ! em++ -std=c++20 -fexceptions -Wall -Wextra -Wpedantic -Werror -fsyntax-only -I. \
    -isystem "$json" -DFF_VERSION='"0"' -DFF_DATA_DIR='"share"' -DFF_BIN_DIR='"bin"' "$f" \
    >/dev/null 2>&1; then
    echo "$f"
    failed=1
  fi
done
exit $failed
