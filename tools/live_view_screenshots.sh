#!/usr/bin/env bash
# Takes the README's pictures of the live views: trails on the magnetic
# circles, the Lissajous figures and the Kepler orbit (docs/trails-NNN.png),
# and the chart of the conserved quantities over one Kepler orbit
# (docs/chart-kepler.png), each from the real simulator. The last two scenes
# are shown 20 steps a frame ("表示間隔" 20), so that a trail's 256 frames
# hold a whole orbit.
#
#   tests/with-display.sh tools/live_view_screenshots.sh BUILD_BIN
set -euo pipefail
partivox=$(realpath "$1/partivox") fontgen=$(realpath "$1/sjis-fontgen")
root=$(realpath "$(dirname "$0")/..")
source "$root/tests/partivox_end_to_end_lib.sh"

png() {  # window file
  shot "$1" "$work/shot.rgb"
  convert -size "${shot_w}x${shot_h}" -depth 8 "rgb:$work/shot.rgb" "$2"
}

for scene in 100 102 103; do
  interval=$([ "$scene" = 100 ] && echo 10 || echo 20)
  sed "2s/.*/$interval/" "$root"/examples/$scene-*.txt > "$work/$scene.txt"
  start_partivox "$work/$scene.txt"
  key_in "$main" 5 5 t
  [ "$scene" = 103 ] && key_in "$main" 5 5 e
  sleep 4
  png "$main" "$root/docs/trails-$scene.png"
  [ "$scene" = 103 ] && png "$(window_titled "保存量の時間変化")" "$root/docs/chart-kepler.png"
  key_in "$main" 5 5 q
  wait_exit
done
ls "$root"/docs/trails-*.png "$root/docs/chart-kepler.png"
