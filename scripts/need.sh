#!/bin/sh
# Brings the Debian packages that a script of this repository needs. Each
# tool or library is looked for by itself (a command, a header); when some
# are missing and this runs as root, the missing packages are installed
# (apt-get update, then apt-get install of just those); otherwise the one
# apt-get line to run as root is printed and the exit status is 2.
#
# usage: scripts/need.sh PURPOSE...
#   demo   build keldor, mirtas and make_message_file (scripts/demo.sh)
#   tests  build and run every test (scripts/test.sh)
#   fuzz   build and run the fuzz targets with clang (scripts/fuzz.sh)
set -eu

missing=""

# want PACKAGE CHECK...: PACKAGE is missing unless the command CHECK succeeds.
want() {
  package=$1
  shift
  if ! "$@" >/dev/null 2>&1; then
    case " $missing " in *" $package "*) ;; *) missing="${missing:+$missing }$package" ;; esac
  fi
}
has() { command -v "$1"; }
# CMake's default generator runs make; the scripts use Ninja instead where it is.
build_tool() { command -v make || command -v ninja; }
fuzzer_runtime() { ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a; }

need_cmake() {
  want cmake has cmake
  want make build_tool
}
need_demo() {
  need_cmake
  want g++ has g++
}
need_tests() {
  need_demo
  want libgtest-dev test -e /usr/include/gtest/gtest.h
  want tmux has tmux
  want groff-base has groff
  want clang-format has clang-format
}
need_fuzz() {
  need_cmake
  want clang has clang++
  want libclang-rt-14-dev fuzzer_runtime
}

[ $# -gt 0 ] || { echo "usage: $0 demo|tests|fuzz..." >&2; exit 2; }
for purpose in "$@"; do
  case $purpose in
    demo | tests | fuzz) "need_$purpose" ;;
    *) echo "usage: $0 demo|tests|fuzz..." >&2; exit 2 ;;
  esac
done
[ -n "$missing" ] || exit 0

install="apt-get install -y --no-install-recommends $missing"
if [ "$(id -u)" != 0 ] || ! command -v apt-get >/dev/null 2>&1; then
  echo "Debian packages are missing for: $*. Install them as root with:" >&2
  echo "  $install" >&2
  exit 2
fi
echo "Installing the missing Debian packages: $missing"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
export DEBIAN_FRONTEND=noninteractive
# shellcheck disable=SC2086
if ! { apt-get update && $install; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "$0: installing $missing failed" >&2
  exit 1
fi
