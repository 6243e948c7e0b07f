#!/bin/sh
# Builds the programs and the tests twice with g++, normally and under
# AddressSanitizer + UndefinedBehaviorSanitizer, and runs every test: the
# normal build in the POSIX locale and in C.UTF-8, the sanitizer build in the
# caller's. Installs missing Debian packages first when run as root (see
# scripts/need.sh). Every suite runs even when one before it failed.
set -eu
cd "$(dirname "$0")/.."
. scripts/build_env.sh
scripts/need.sh tests
jobs=$(nproc)
failed=""

# suite DIR [LOCALE]: runs the tests of the build DIR, in LOCALE when given.
suite() {
  if [ $# -gt 1 ]; then
    echo "== tests of $1 with LC_ALL=$2"
    (cd "$1" && LC_ALL=$2 ctest --output-on-failure -j "$jobs") || failed="$failed $1(LC_ALL=$2)"
  else
    echo "== tests of $1"
    (cd "$1" && ctest --output-on-failure -j "$jobs") || failed="$failed $1"
  fi
}

for variant in normal sanitize; do
  dir=build-test-$variant
  flag=OFF
  [ "$variant" = sanitize ] && flag=ON
  cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWP_SANITIZE=$flag >/dev/null
  cmake --build "$dir" -j "$jobs"
done
suite build-test-normal C
suite build-test-normal C.UTF-8
suite build-test-sanitize

if [ -n "$failed" ]; then
  echo "tests failed in:$failed"
  exit 1
fi
