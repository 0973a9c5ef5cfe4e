#!/usr/bin/env bash
# Installs every Debian package the build, the tests and play need, and the browser tests' npm
# packages; does nothing when all are there.
set -euo pipefail

packages=(
  build-essential cmake make pkg-config git
  libsqlite3-dev sqlite3
  libopenal-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  nlohmann-json3-dev
  clang clang-format libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libfontconfig-dev fonts-wqy-microhei
  xvfb xauth xdotool
  time
  emscripten chromium
  # The Java host over JNI (--host jvm): javac and jni.h to build, libjvm to run; the default
  # JDK also gives /usr/lib/jvm/default-java, where the program looks for it.
  default-jdk-headless
)
# The browser tests run on Node; a node already on PATH (NodeSource's, say) is kept.
if ! command -v node >/dev/null 2>&1; then
  packages+=(nodejs npm)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The browser tests' packages as package-lock.json locks them; nothing when they are there.
web_tests="$(cd "$(dirname "$0")/.." && pwd)/tests/web"
locked_packages_installed() {
  node -e '
    const fs = require("fs"), dir = process.argv[1];
    const lock = JSON.parse(fs.readFileSync(dir + "/package-lock.json", "utf8"));
    for (const [path, p] of Object.entries(lock.packages || {})) {
      if (!path) continue;
      const have = JSON.parse(fs.readFileSync(dir + "/" + path + "/package.json", "utf8"));
      if (have.version !== p.version) process.exit(1);
    }' "$web_tests" 2>/dev/null
}
if [ -f "$web_tests/package-lock.json" ] && ! locked_packages_installed; then
  echo "setup: installing the browser tests' packages in tests/web"
  (cd "$web_tests" && npm ci --no-audit --no-fund)
fi
