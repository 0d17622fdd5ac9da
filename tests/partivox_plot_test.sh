#!/usr/bin/env bash
# partivox-plot on a real series and trace: the default picture, chosen
# columns and paths as 800 x 500 PNGs, and refusals that leave OUT as it was.
#
#   partivox_plot_test.sh PARTIVOX_PLOT PARTIVOX_BATCH EXAMPLES_DIR
set -euo pipefail
plot=$1 batch=$2 examples=$3
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$batch" "$examples/103-kepler-orbit.txt" "$work/out.txt" 2000 --series "$work/s.csv" --every 20 2>/dev/null
# Series as other tools leave them: CR LF line ends, some of the energy
# columns only, one row without its newline, a name starting with a dash.
sed 's/$/\r/' "$work/s.csv" > "$work/crlf.csv"
cut -d, -f1,2,12,18 "$work/s.csv" > "$work/some.csv"
head -n 2 "$work/s.csv" | head -c -1 > "$work/one.csv"
cp "$work/s.csv" "$work/-s.csv"
drawn() {  # png arguments...
  local png=$1
  shift
  (cd "$work" && "$plot" "$@") || fail "partivox-plot $*"
  [ "$(identify -format '%m %w %h' "$work/$png")" = "PNG 800 500" ] || fail "$png is not an 800 x 500 PNG"
}
drawn energies.png s.csv energies.png
drawn momenta.png s.csv momenta.png momentum_x momentum_y
drawn crlf.png crlf.csv crlf.png
drawn crlf-total.png crlf.csv crlf-total.png total_energy
drawn some.png some.csv some.png
drawn one.png one.csv one.png
drawn dash.png -- -s.csv dash.png
cmp -s "$work/energies.png" "$work/momenta.png" && fail "the chosen columns drew the default picture"

# Paths of a trace, one colour per particle: the Kepler ellipse in the second
# colour, the heavy charge barely moving in the first.
"$batch" "$examples/103-kepler-orbit.txt" "$work/out.txt" 4000 --trace "$work/t.csv" --every 40 2>/dev/null
drawn paths.png --paths t.csv paths.png
[ "$(convert "$work/paths.png" txt:- | grep -ci '#009E73')" -gt 300 ] || fail "no orbit in the second colour"

# Names that gnuplot would run as commands were they part of its code: a
# backquoted command, and a newline starting a line with a shell escape.
# The touch on PATH notes any run, wherever gnuplot stands.
mkdir "$work/bin" "$work/names" "$work/names/d\`touch PWNED\`"
printf '#!/bin/sh\necho "$@" >> "%s/ran"\n' "$work" > "$work/bin/touch" && chmod +x "$work/bin/touch"
cp "$work/s.csv" "$work/names/a\`touch PWNED\`.csv"
cp "$work/s.csv" "$work/names/f"$'\n!touch PWNED\n'".csv"
(cd "$work/names" && export PATH="$work/bin:$PATH" &&
 "$plot" 'a`touch PWNED`.csv' a.png && "$plot" ../s.csv 'd`touch PWNED`/o.png' &&
 "$plot" $'f\n!touch PWNED\n.csv' f.png) || fail "plots of odd names"
[ ! -e "$work/ran" ] && [ -z "$(find "$work" -name PWNED)" ] || fail "a name ran a command: $(cat "$work/ran" 2>/dev/null)"
for png in a d\`touch\ PWNED\`/o f; do
  [ "$(identify -format '%m %w %h' "$work/names/$png.png")" = "PNG 800 500" ] || fail "$png.png is not an 800 x 500 PNG"
done

echo keep > "$work/kept.png"
mkdir "$work/readonly" && chmod 555 "$work/readonly"
refused() {  # mention args...
  local mention=$1 status=0
  shift
  "$plot" "$@" 2> "$work/err" || status=$?
  [ "$status" = 2 ] || fail "$* ended with status $status"
  [ "$(wc -l < "$work/err")" = 1 ] && grep -q "^partivox-plot: .*$mention" "$work/err" || fail "$*: $(cat "$work/err")"
}
refused "no column 'energy'" "$work/s.csv" "$work/kept.png" energy
refused "cannot read" "$work/none.csv" "$work/kept.png"
refused "no step,time header" "$work/out.txt" "$work/kept.png"
refused usage "$work/s.csv"
refused "is no trace" --paths "$work/s.csv" "$work/kept.png"
refused usage --paths "$work/t.csv" "$work/kept.png" x
refused "unknown option '-s.csv'" -s.csv "$work/kept.png"
[ "$(cat "$work/kept.png")" = keep ] || fail "a refused plot changed OUT"
status=0
"$plot" --help > /dev/full 2> "$work/err" || status=$?
[ "$status" = 2 ] && [ "$(cat "$work/err")" = "partivox-plot: cannot write to standard output" ] ||
  fail "--help > /dev/full: status $status, $(cat "$work/err")"
refused "cannot write" "$work/s.csv" "$work/readonly/p.png"
refused "no folder" "$work/s.csv" "$work/missing/p.png"
cp "$work/kept.png" "$work/readonly.png" && chmod 444 "$work/readonly.png"
refused "cannot write" "$work/s.csv" "$work/readonly.png"
[ "$(cat "$work/readonly.png")" = keep ] || fail "a read-only OUT was replaced"
[ -z "$(ls -A "$work/readonly")" ] || fail "a refused plot left a file behind"

# A full disk, stood in for by a file size limit whose signal is ignored:
# gnuplot's write fails, yet it ends with status 0 and a cut-off picture.
cp "$work/energies.png" "$work/whole.png"
(trap '' XFSZ; ulimit -f 8; refused "cannot draw" "$work/s.csv" "$work/whole.png" momentum_x) || exit 1
cmp -s "$work/energies.png" "$work/whole.png" || fail "a cut-off picture replaced OUT"
[ -z "$(find "$work" -name '.partivox-plot.*')" ] || fail "a failed plot left its folder behind"
# An existing OUT keeps its permissions; a link stays and its target is drawn.
chmod 640 "$work/whole.png" && ln -s whole.png "$work/link.png"
"$plot" "$work/s.csv" "$work/link.png" momentum_x && "$plot" "$work/s.csv" "$work/x.png" momentum_x || fail "plot x"
[ -L "$work/link.png" ] && [ "$(stat -c %a "$work/whole.png")" = 640 ] && cmp -s "$work/whole.png" "$work/x.png" ||
  fail "OUT through a link: $(ls -l "$work/link.png" "$work/whole.png")"
echo ok
