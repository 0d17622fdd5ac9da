#!/usr/bin/env bash
# Drives the trails of the real partivox under X: the magnetic-circles scene
# with T pressed draws its three circles within a second, and a second T
# takes them away.
#
#   partivox_end_to_end_trails.sh PARTIVOX SJIS_FONTGEN TEST_DATA_DIR
set -euo pipefail
partivox=$(realpath "$1") fontgen=$(realpath "$2") examples=$(realpath "$3/../../examples")
source "$(dirname "$0")/partivox_end_to_end_lib.sh"

# The scene's three charges circle (250, 250) at radii 40, 80 and 120, each
# once in about 251 displayed frames. A circle is drawn when pixels other than
# white within 3 pixels of its radius fall into every one of 36 sectors
# round the centre.
circles_drawn() {  # file
  od -An -v -tu1 -w3 "$1" | awk '
    !($1 == 255 && $2 == 255 && $3 == 255) {
      x = (NR - 1) % 500 - 250; y = int((NR - 1) / 500) - 250; d = sqrt(x * x + y * y)
      s = int((atan2(y, x) + 3.14159266) * 36 / 6.2831854) % 36
      for (r = 40; r <= 120; r += 40) if (d > r - 3 && d < r + 3) hit[r " " s] = 1 }
    END { for (r = 40; r <= 120; r += 40) { n = 0; for (s = 0; s < 36; s++) n += (r " " s) in hit
                                            if (n < 36) { print "radius " r ": " n " of 36 sectors"; bad = 1 } }
          exit bad }'
}
# Only the three discs are drawn: at radius 8 they cover about 600 pixels,
# where the three circles add some 1500 more.
only_discs() {
  shot "$main" "$work/plain.rgb" && [ "$(od -An -v -tu1 -w3 "$work/plain.rgb" | grep -cv '^ *255 *255 *255$')" -lt 700 ]
}

# A recording counts the displayed frames.
start_partivox --record frames.csv "$examples/100-magnetic-circles.txt"
only_discs || fail "trails were drawn before T"
frames() { wc -l < "$work/frames.csv"; }

# The charges go round in 251 displayed frames, so the circles are whole
# once that many frames have been shown after T. Within a second wherever the
# program shows 251 frames a second without trails; a busy machine may show
# fewer, but then the trails must not be what slows the frames down.
since() { echo $(( $(frames) - $1 )); }
now() { date +%s%N; }
start=$(now) first=$(frames)
sleep 0.5
rate_before=$(( $(since "$first") * 1000000000 / ($(now) - start) ))
key_in "$main" 250 250 t
pressed=$(now) first=$(frames)
until (( $(since "$first") >= 260 )); do
  (( $(now) - pressed < 10000000000 )) || fail "only $(since "$first") frames in 10 s after T"
  sleep 0.02
done
took=$(( ($(now) - pressed) / 1000000 ))
shot "$main" "$work/trails.rgb"
circles_drawn "$work/trails.rgb" > "$work/why" || fail "no three circles after one round: $(cat "$work/why")"
(( took <= 1000 || rate_before < 300 )) ||
  fail "260 frames took $took ms after T, at $rate_before frames a second before it"
echo "260 frames in $took ms after T, $rate_before frames a second before it"

key_in "$main" 250 250 t
eventually only_discs || fail "a second T left the trails"
key_in "$main" 250 250 q
wait_exit
echo ok
