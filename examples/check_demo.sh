#!/bin/sh
# Runs the demo on the programs of a build directory and checks that the
# example host still shows what the demo promises.
# usage: check_demo.sh BUILD_DIR
set -u
# The reports' mark as the demo shows it: the UTF-8 of U+221A, three bytes.
# The patterns are matched byte by byte (LC_ALL=C), whatever the locale.
mark=$(printf '\342\210\232')
here=$(cd "$(dirname "$0")" && pwd)
out=$("$here/../scripts/demo.sh" --built "$1" --remove 2>&1)
status=$?
failed=0
expect() {
  if ! printf '%s\n' "$out" | LC_ALL=C grep -q -- "$1"; then
    echo "missing from the demo output: $1"
    failed=1
  fi
}
refuse() {
  if printf '%s\n' "$out" | LC_ALL=C grep -q -- "$1"; then
    echo "the demo output should not hold: $1"
    failed=1
  fi
}
[ $status -eq 0 ] || { echo "demo.sh ended with status $status"; failed=1; }
expect "SRV>:Keldor at (..:..:..) $mark 6 msgs\\. 2 updates 5 added\$"
expect "SRV>:Mirtas at (..:..:..) $mark 19 msgs\\. 3 updates 5 added  0 using headers\\.\$"
expect '^  -C~N0CALL Q~N0BBS.#NCA.CA.USA.NA O~981105 '
expect '^  +C~N0CALL Q~N0BBS.#NCA.CA.USA.NA O~240312 N~Jane Z~94017 L~Brookfield CA$'
expect '^  +C~AA0XYZ Q~K0BBS.#STP.MN.USA.NA O~240305 E~250101 N~Rosa Z~55012 L~Lakeside MN$'
expect '^  +C~KD0ABC Q~N0BBS.#NCA.CA.USA.NA O~240310$'
expect '^  +C~KF0GRN Q~W0XQZ.#RAP.SD.USA.NA O~240313 N~Gus Z~57701$'
expect 'Bucket files left as they were: 4M.WP 5D.WP$'
expect '^  N0CALL: WP.5L.WP line 2$'
expect '^    date      240315 (2024-03-15)$'
expect '^  KF0GRN: WP.7N.WP line 1$'
expect '^  [0-9]* bucket files (WP., file type L, size limit 20000), [0-9]* records, [0-9]* bytes; no problems$'
expect '^     0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ$'
expect '^  5               0       0            0$'
refuse 'C~W0PRIV'
refuse 'C~K0NOWP'
refuse 'ERROR.LOG'
[ $failed -eq 0 ] || printf '\n%s\n' "$out"
exit $failed
