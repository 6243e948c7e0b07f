#!/bin/sh
# Checks man pages with groff at every warning level, for the typesetter and
# for the terminal (where man shows them); any warning fails.
# Exits 77 (skipped, for ctest) when groff is not installed.
if ! command -v groff >/dev/null 2>&1; then
  echo "groff is not installed; man pages not checked (Debian package: groff)"
  exit 77
fi
status=0
for page in "$@"; do
  for device in ps utf8; do
    warnings=$(groff -man -ww -z -T "$device" "$page" 2>&1) || status=1
    if [ -n "$warnings" ]; then
      printf '%s (%s):\n%s\n' "$page" "$device" "$warnings"
      status=1
    fi
  done
done
exit $status
