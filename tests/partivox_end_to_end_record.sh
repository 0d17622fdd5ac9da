#!/usr/bin/env bash
# Drives the real partivox with --record and --trace: a row per displayed
# frame while it runs (a row per particle in the trace), none while paused,
# and files that cannot be written refused before any window opens.
#
#   partivox_end_to_end_record.sh PARTIVOX SJIS_FONTGEN TEST_DATA_DIR
set -euo pipefail
partivox=$(realpath "$1") fontgen=$(realpath "$2") examples=$(realpath "$3/../../examples")
source "$(dirname "$0")/partivox_end_to_end_lib.sh"

rows() { tail -n +2 "$work/r.csv" | wc -l; }
rows_at_least() { [ "$(rows)" -ge "$1" ]; }

start_partivox --record r.csv --trace t.csv
eventually rows_at_least 5 || fail "fewer than 5 rows recorded: $(rows)"
key_in "$main" 250 250 p
sleep 0.2
paused_rows=$(rows)
sleep 0.5
[ "$(rows)" = "$paused_rows" ] || fail "rows were written while paused"

# Read only once paused: a row being written may show half of itself.
head -1 "$work/r.csv" | grep -qx 'step,time,momentum_x,.*,total_energy' || fail "header: $(head -1 "$work/r.csv")"
# A frame is ten steps of 0.1 at start; the six discs have unit masses.
awk -F, 'NR > 1 && (NF != 18 || $1 != (NR - 2) * 10 || $12 <= 0) { print "row " NR ": " $0; bad = 1 }
         END { exit bad }' "$work/r.csv" || fail "rows are not one per ten steps"
# The trace: the six discs' rows at the same frames.
head -1 "$work/t.csv" | grep -qx 'step,time,particle,x,y,vx,vy' || fail "trace header: $(head -1 "$work/t.csv")"
[ "$(tail -n +2 "$work/t.csv" | wc -l)" = $((6 * $(rows))) ] || fail "trace rows are not six per recorded frame"
cut -d, -f1,3 "$work/t.csv" | tail -n +2 | awk -F, '$2 != (NR - 1) % 6 || $1 != int((NR - 1) / 6) * 10 { exit 1 }' ||
  fail "trace rows are not particles 0 to 5 at each frame"
key_in "$main" 250 250 q
wait_exit
[ "$status" = 0 ] || fail "q ended with status $status"

# Refused before any window opens, with one line and status 2.
mkdir "$work/readonly" && chmod 555 "$work/readonly"
cp "$examples/100-magnetic-circles.txt" "$work/scene.txt"
ln -s scene.txt "$work/link.txt"
refused() {  # mention arguments...
  local mention=$1 status=0
  shift
  (cd "$work" && exec timeout 20 "$partivox" "$@") 2> "$work/err" || status=$?
  [ "$status" = 2 ] || fail "partivox $* started with status $status"
  [ "$(wc -l < "$work/err")" = 1 ] && grep -qF -- "$mention" "$work/err" || fail "partivox $*: $(cat "$work/err")"
}
refused "cannot record to 'readonly/r.csv'" --record readonly/r.csv
refused "--record 'scene.txt' is the same file as FILE 'scene.txt'" --record scene.txt scene.txt
refused "is the same file as FILE" --record link.txt "$work/scene.txt"
refused "--trace 'scene.txt' is the same file as FILE 'scene.txt'" --trace scene.txt scene.txt
refused "--trace 'r.csv' is the same file as --record 'r.csv'" --record r.csv --trace r.csv
refused "--record needs a file name" --record ""
refused "--record needs a file name, not the option '--user-folder'" --record --user-folder
refused "one settings file at most, not 'scene.txt' and 'link.txt'" scene.txt link.txt
refused "cannot open settings file '--user-folder'" -- --user-folder
cmp -s "$examples/100-magnetic-circles.txt" "$work/scene.txt" || fail "a refused recording changed the scene"
[ ! -e "$work/--user-folder" ] || fail "a recording went to a file named --user-folder"
echo ok
