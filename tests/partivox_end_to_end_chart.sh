#!/usr/bin/env bash
# Drives the chart of the conserved quantities of the real partivox under X:
# E opens its window and a second E closes it; over the Kepler scene the
# total energy is a level line while the kinetic and the Coulomb energy
# trade.
#
#   partivox_end_to_end_chart.sh PARTIVOX SJIS_FONTGEN TEST_DATA_DIR
set -euo pipefail
partivox=$(realpath "$1") fontgen=$(realpath "$2") examples=$(realpath "$3/../../examples")
source "$(dirname "$0")/partivox_end_to_end_lib.sh"

chart_open() { chart=$(window_titled "保存量の時間変化"); }
chart_closed() { ! window_titled "保存量の時間変化" > /dev/null; }
# "rows minimum-row maximum-row" of the pixels of one colour inside the plots
# of a chart shot (left of the legends, which begin 250 pixels from the right).
rows_of() {  # file "R G B"
  od -An -v -tu1 -w3 "$1" | awk -v c="$2" -v w="$shot_w" -v legend=$(( shot_w - 250 )) '
    $1 " " $2 " " $3 == c && (NR - 1) % w < legend { y = int((NR - 1) / w)
      if (n++ == 0 || y < lo) lo = y; if (n == 1 || y > hi) hi = y }
    END { print hi - lo + 1, lo, hi }'
}

start_partivox "$examples/103-kepler-orbit.txt"
key_in "$main" 250 250 e
eventually chart_open || fail "E opened no window \"保存量の時間変化\""
read -r _ _ width height < <(geometry "$chart")
[ "$width $height" = "640 420" ] || fail "the chart window is $width x $height, not 640 x 420"

# Through the closest approach, halfway round, the kinetic and the Coulomb
# energy each sweep a sixth of the upper plot's height.
energies_traded() {
  shot "$chart" "$work/chart.rgb"
  read -r kinetic_rows _ _ < <(rows_of "$work/chart.rgb" "220 0 0")
  read -r coulomb_rows _ _ < <(rows_of "$work/chart.rgb" "0 160 0")
  (( kinetic_rows >= 30 && coulomb_rows >= 30 ))
}
poll 200 energies_traded || fail "kinetic and Coulomb energy span only $kinetic_rows and $coulomb_rows rows"
read -r total_rows _ _ < <(rows_of "$work/chart.rgb" "0 0 255")
(( total_rows <= 2 )) || fail "the total energy spans $total_rows rows, not one line"

key_in "$main" 250 250 e
eventually chart_closed || fail "a second E left the chart window open"
still_running || fail "closing the chart ended the program"
key_in "$main" 250 250 q
wait_exit
echo ok
