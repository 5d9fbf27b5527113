#!/usr/bin/env bash
# Sets up a Debian machine for Marquill, builds it and either starts the program
# ("start"), runs every test under AddressSanitizer and UndefinedBehaviorSanitizer
# and each fuzz harness for 15 s ("test"), or runs each fuzz harness of tests/fuzz
# for the given seconds, 60 by default ("fuzz [seconds]").
set -euo pipefail

usage() { echo "usage: $0 start | test | fuzz [seconds]" >&2; exit 2; }
[ $# -ge 1 ] || usage
mode=$1
shift

caller=$(pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# What the build, the program and the tests need from Debian.
packages=(g++ cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          qt6-base-dev libgl-dev poppler-utils xterm fonts-liberation clang
          libclang-rt-14-dev libxml2-dev
          proj-bin   # cs2cs, the coordinate computation job's benchmark compares with it
          gdal-bin)  # ogr2ogr, the KML export's benchmark compares with it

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

# Builds the libFuzzer harnesses with clang in build/fuzz (apart from the g++ test
# build) and runs each for $1 seconds, up to one per core at a time.  Each harness
# starts from the files its "// Seed:" lines name, with the words of the dictionary
# its "// Dictionary:" line names if any, and keeps what it finds in
# build/fuzz/corpus/<harness>, so later runs go on from there.  A fault leaves its
# input in build/fuzz/crashes and fails the run.
fuzz() {
  local seconds=$1
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG="-gline-tables-only -O1" -DMARQUILL_FUZZ=ON -DMARQUILL_BUILD_TESTS=OFF \
    -DMARQUILL_BUILD_BENCH=OFF
  cmake --build build/fuzz -j "$jobs" --target marquill_fuzzers
  mkdir -p build/fuzz/logs build/fuzz/crashes
  rm -f build/fuzz/logs/*.status
  # Scratch files of the harnesses go to memory where there is room for them: the
  # writers sync every file they write.
  local scratch_root=$root/build/fuzz
  [ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm

  local names=()
  for source in tests/fuzz/*_fuzz.cpp; do
    names+=("$(basename "$source" .cpp)")
  done
  for name in "${names[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    fuzz_one "$name" "$seconds" "$scratch_root" &
  done
  wait

  local failed=0
  for name in "${names[@]}"; do
    if [ "$(cat "build/fuzz/logs/$name.status" 2>/dev/null)" != 0 ]; then
      failed=1
      echo "---- $name failed; its log ends:" >&2
      tail -n 40 "build/fuzz/logs/$name.log" >&2
    else
      echo "$name: $(grep -E '^#[0-9]+[[:space:]]+DONE' "build/fuzz/logs/$name.log" | tail -n 1)"
    fi
  done
  if [ "$failed" -ne 0 ]; then
    echo "Fuzzing found faults; the inputs are in build/fuzz/crashes (run a harness on one" >&2
    echo "to see it again: build/fuzz/fuzzers/<name> build/fuzz/crashes/<file>)." >&2
    return 1
  fi
}

fuzz_one() {
  local name=$1 seconds=$2 scratch_root=$3
  local corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  local seed
  for seed in $(sed -n 's|^// Seed: ||p' "tests/fuzz/$name.cpp"); do
    [ -f "$seed" ] || { echo "$name: no seed file $seed" >&2; echo 1 >"build/fuzz/logs/$name.status"; return; }
    cp "$seed" "$corpus/seed-${seed//\//_}"
  done
  local options=(-max_total_time="$seconds" -timeout=10 -artifact_prefix="build/fuzz/crashes/$name-")
  local dictionary
  dictionary=$(sed -n 's|^// Dictionary: ||p' "tests/fuzz/$name.cpp")
  [ -z "$dictionary" ] || options+=(-dict="$dictionary")
  # Each harness works in a private TMPDIR, removed here whatever became of it.
  local scratch
  scratch=$(mktemp -d "$scratch_root/marquill-fuzz-$name.XXXXXX")
  local status=0
  TMPDIR=$scratch ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build/fuzz/fuzzers/$name" "${options[@]}" "$corpus" >"build/fuzz/logs/$name.log" 2>&1 ||
    status=$?
  rm -rf "$scratch"
  echo "$status" >"build/fuzz/logs/$name.status"
}

case "$mode" in
  start)
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARQUILL_BUILD_TESTS=OFF
    # The program folder only: the benchmarks build with the folder's default
    # target, when someone runs them.
    cmake --build build/release -j "$jobs" --target marquill_program
    # From the caller's folder, where relative names on the command line mean.
    cd "$caller"
    exec "$root/build/release/program/Marquill" "$@"
    ;;
  test)
    # Line tables are all the sanitizers' reports need, and they build much faster
    # than full debug information.
    cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
      -DMARQUILL_SANITIZE=ON
    cmake --build build/test -j "$jobs"
    export QT_QPA_PLATFORM=offscreen
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp}
    ctest --test-dir build/test --output-on-failure -j "$jobs"
    fuzz 15
    ;;
  fuzz)
    seconds=${1:-60}
    [[ $seconds =~ ^[1-9][0-9]*$ ]] || usage
    fuzz "$seconds"
    ;;
  *)
    usage
    ;;
esac
