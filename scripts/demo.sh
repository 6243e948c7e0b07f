#!/usr/bin/env bash
# Runs `keldor M` and then `mirtas M` on a copy of the example host directory
# (examples/host) and shows what they did, then asks wpadmin about the
# result. Builds what it needs with g++ in build-demo/ (installing missing
# Debian packages first when run as root, see scripts/need.sh); writes
# nothing else into the repository.
#
# usage: scripts/demo.sh [--built DIR] [--remove]
#   --built DIR  use the programs already built in DIR, build nothing
#   --remove     remove the scratch host directory at the end
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$repo/build-demo
prebuilt=no
remove=no
while [ $# -gt 0 ]; do
  case $1 in
    --built) build=$(cd "$2" && pwd); prebuilt=yes; shift 2 ;;
    --remove) remove=yes; shift ;;
    *) echo "usage: $0 [--built DIR] [--remove]" >&2; exit 2 ;;
  esac
done

heading() { printf '\n==== %s\n' "$*"; }

# A text file as a person reads it: CR LF shown as plain line ends, the
# host's code page 437 (the mark byte 251 of the reports) shown as UTF-8.
show() {
  if [ -f "$1" ]; then
    LC_ALL=C sed 's/\r$//' "$1" | iconv -f CP437 -t UTF-8 | sed 's/^/  | /'
  else
    echo "  (no file $(basename "$1"))"
  fi
}

# Runs a program in the host directory. Its output is a pipe, so it prints
# only its closing status line, as it does under cron.
run() {
  printf '\n$ %s\n' "$*"
  (cd "$host" && "$build/$1" "${@:2}") | sed 's/^/  /'
}

# A copy of the WP directory with CR LF turned into LF, for diff.
snapshot() {
  mkdir -p "$2"
  for file in "$1"/*; do
    LC_ALL=C sed 's/\r$//' "$file" > "$2/$(basename "$file")"
  done
}

# The bucket files that changed between two snapshots, as unified diffs:
# "-" is a record as it stood before, "+" as it stands after.
show_changes() {
  local unchanged=()
  for name in $( (ls "$1"; ls "$2") | LC_ALL=C sort -u); do
    case $name in *.WP) ;; *) continue ;; esac
    if cmp -s "$1/$name" "$2/$name"; then
      unchanged+=("$name")
      continue
    fi
    local before=$1/$name after=$2/$name
    [ -e "$before" ] || before=/dev/null
    diff -U1 --label "WP/$name before" --label "WP/$name after" "$before" "$after" | sed 's/^/  /' || true
  done
  echo "  Bucket files left as they were: ${unchanged[*]:-none}"
}

if [ $prebuilt = no ]; then
  . "$repo/scripts/build_env.sh"
  "$repo/scripts/need.sh" demo
  heading "Building keldor, mirtas, wpadmin and make_message_file in build-demo/"
  if ! log=$( { cmake -S "$repo" -B "$build" -DCMAKE_CXX_COMPILER=g++ -DWP_TESTS=OFF &&
                cmake --build "$build" -j "$(nproc)" --target keldor mirtas wpadmin make_message_file; } 2>&1); then
    printf '%s\n' "$log"
    exit 1
  fi
  echo "  done"
fi

# The example's PARMS.BB names C:\BBS\... and C:\TEMP\: a link named "C:" in
# the host directory stands for the drive, whose BBS directory is the host.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/wp-demo.XXXXXX")
if [ $remove = yes ]; then trap 'rm -r "$scratch"' EXIT; fi
drive=$scratch/drive-c
host=$drive/BBS
mkdir -p "$drive/TEMP"
cp -R "$repo/examples/host" "$host"
ln -s .. "$host/C:"
"$build/make_message_file" "$repo/examples/messages.txt" "$host/MESSAGES.DAT"

heading "The example host ($host)"
echo "  C: stands for $drive; MESSAGES.DAT made from examples/messages.txt"
echo "  ($(($(stat -c %s "$host/MESSAGES.DAT") / 272)) records of 272 bytes)."
echo
echo "  PARMS.BB:"
show "$host/PARMS.BB"
echo "  WP/UPDATE.NOT (calls never to be stored):"
show "$host/WP/UPDATE.NOT"
echo "  WP/LAST.WPH (newest message mirtas has seen, queue counter):"
show "$host/WP/LAST.WPH"
echo "  KELDOR.IN (the WP update messages the host received):"
show "$host/KELDOR.IN"
last_seen=$(LC_ALL=C sed -n '1s/[^0-9]//gp' "$host/WP/LAST.WPH")
echo "  MESSAGES.DAT (the host's messages, as examples/messages.txt describes them;"
echo "  mirtas reads back from the last one to $last_seen, the number in LAST.WPH):"
sed -n '/^# number/,$p' "$repo/examples/messages.txt" | sed -e 's/^# /  /' -e 's/^/  | /'

snapshot "$host/WP" "$scratch/wp-before"

heading "keldor: the WP update messages of KELDOR.IN (M: queue the changes for SOLVEN)"
run keldor M
snapshot "$host/WP" "$scratch/wp-after-keldor"
echo
echo "  KELDOR.OUT, the report to the sysop (lines end in CR LF):"
show "$host/KELDOR.OUT"
echo
echo "  Records keldor added or replaced:"
show_changes "$scratch/wp-before" "$scratch/wp-after-keldor"

heading "mirtas: the headers of the new messages in MESSAGES.DAT (M: queue the changes)"
run mirtas M
snapshot "$host/WP" "$scratch/wp-after-mirtas"
echo
echo "  MIRTAS.OUT, the report to the sysop (lines end in CR LF):"
show "$host/MIRTAS.OUT"
echo
echo "  Records mirtas added or replaced:"
show_changes "$scratch/wp-after-keldor" "$scratch/wp-after-mirtas"
echo
echo "  WP/LAST.WPH now:"
show "$host/WP/LAST.WPH"

heading "SOLVEN.OUT: the changes of both runs, for the WP distribution server"
show "$host/SOLVEN.OUT"

if [ -e "$host/ERROR.LOG" ]; then
  heading "ERROR.LOG: a run stopped on an error"
  show "$host/ERROR.LOG"
fi

heading "What to look for"
cat <<'TEXT'
  Added      calls without a record; a bucket file that was missing is made.
  Replaced   N0CALL: its record of 981105 gives way to the update of 240312
             (years 00 to 79 count as 2000 to 2079). AA0XYZ keeps the name,
             zip code and location that its update does not carry. mirtas
             then adds the route of KF0GRN's home BBS from a message header.
  Left alone K0OLD: its update of 240220 is older than the record of 240301
             (5D.WP is untouched by keldor); older headers and headers
             without a route of calls that have a record.
  Excluded   W0PRIV and K0NOWP, listed in UPDATE.NOT: never stored or queued.
  Skipped    lines that are no update ("On the air ...", a date written
             03/08/24), messages from SOLVEN (a call without a digit) and
             from N0LKS, the host's own call.
  Routes     N0BBS becomes N0BBS.#NCA.CA.USA.NA although HROUTES.TXT lists
             KN0BBS first; W0XQZ is not in the file and stays as it is.
  SSIDs      KD0ABC-7, N0QRP-3 and W0AB-3 are stored without them.
TEXT

heading "wpadmin: the sysop's look at the result"
# Its output is a pipe too, so map draws in plain ASCII.
run wpadmin find N0CALL kf0grn-7
run wpadmin check
run wpadmin map

heading "Done"
if [ $remove = no ]; then
  echo "  The host directory of this run stays in $host;"
  echo "  remove it with: rm -r $scratch"
fi
