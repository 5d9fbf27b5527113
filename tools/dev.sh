#!/usr/bin/env bash
# Sets up a Debian machine for Marquill, builds it and either starts the program
# ("start") or runs every test under AddressSanitizer and UndefinedBehaviorSanitizer
# ("test").
set -euo pipefail

usage() { echo "usage: $0 start|test" >&2; exit 2; }
[ $# -ge 1 ] || usage
mode=$1
shift

caller=$(pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# What the build, the program and the tests need from Debian.
packages=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev libgl-dev poppler-utils xterm)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
  else
    echo "Marquill needs Debian packages that are missing. Run as root:" >&2
    echo "  apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
fi

jobs=$(nproc)

case "$mode" in
  start)
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARQUILL_BUILD_TESTS=OFF
    cmake --build build/release -j "$jobs"
    # From the caller's folder, where relative names on the command line mean.
    cd "$caller"
    exec "$root/build/release/program/Marquill" "$@"
    ;;
  test)
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
      -DMARQUILL_SANITIZE=ON
    cmake --build build/test -j "$jobs"
    export QT_QPA_PLATFORM=offscreen
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}
    ctest --test-dir build/test --output-on-failure -j "$jobs"
    ;;
  *)
    usage
    ;;
esac
