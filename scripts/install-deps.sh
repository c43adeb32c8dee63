#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the programs need (Debian 12).
# Usage: scripts/install-deps.sh [clang]
set -euo pipefail
PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev nettle-dev libpugixml-dev libfftw3-dev libsndfile1-dev
  libcairo2-dev libfreetype-dev fonts-dejavu-core
  libsdl2-dev xvfb xauth
)
# "clang": also what the sanitizer build needs (scripts/configure-sanitize.sh): clang 16, its
# sanitizer and libFuzzer runtimes, its linker and llvm-symbolizer.
if [ "${1:-}" = clang ]; then
  PACKAGES+=(clang-16 libclang-rt-16-dev lld-16 llvm-16)
fi
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
