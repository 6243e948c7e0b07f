#!/bin/sh
# Fails when a C++ source of the tree is not formatted as .clang-format says.
# The layout is that of clang-format 14, Debian 12's: with another major
# version (which lays some lines out differently), or with none, the check is
# skipped (status 77).
# usage: scripts/check_format.sh [SOURCE_DIR]
set -eu
cd "${1:-$(dirname "$0")/..}"
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "clang-format is not installed: the layout is not checked"
  exit 77
fi
case $("$format" --version) in
  *"version 14."*) ;;
  *) echo "$format is not version 14: the layout is not checked"; exit 77 ;;
esac
find . -path ./.git -prune -o -path './build*' -prune -o \( -name '*.cc' -o -name '*.h' \) -print |
  LC_ALL=C sort | xargs "$format" --dry-run -Werror
