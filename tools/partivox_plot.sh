#!/usr/bin/env bash
# partivox-plot: draws columns of a CSV written by partivox-batch --series or
# partivox --record against time, or with --paths the particles' paths of a
# --trace CSV in the plane, with gnuplot, as an 800 x 500 PNG.
#
#   partivox-plot [--] FILE.csv OUT.png [COLUMN...]
#   partivox-plot --paths [--] FILE.csv OUT.png
#
# Without columns it draws the energies: the total and every energy term that
# is not zero throughout. OUT appears whole or not at all; a bad argument or
# a picture that cannot be made ends with one line and status 2.
set -euo pipefail

usage="usage: partivox-plot [--] FILE.csv OUT.png [COLUMN...] | partivox-plot --paths [--] FILE.csv OUT.png"
fail() { echo "partivox-plot: $*" >&2; exit 2; }
# Text that never reached its reader (a full disk, a closed pipe) is a
# failure, said in one line of our own rather than the shell's.
say() { { printf '%s\n' "$@"; } 2>/dev/null || fail "cannot write to standard output"; exit 0; }

paths=
[ "${1:-}" = --paths ] && paths=1 && shift
case "${1:-}" in
  --help) say "$usage" "Draws columns of a partivox CSV (default: the energies) against time as an 800 x 500 PNG;" \
              "with --paths, the particles' paths of a --trace CSV in the plane." ;;
  --version) say "partivox-plot @PROJECT_VERSION@" ;;
  --) shift ;;
  -?*) fail "unknown option '$1' (partivox-plot --help lists the options; ./$1 names such a file)" ;;
esac
[ $# -ge 2 ] && { [ -z "$paths" ] || [ $# = 2 ]; } || fail "$usage"
csv=$1 out=$2
shift 2
[ -f "$csv" ] && [ -r "$csv" ] || fail "cannot read '$csv'"
command -v gnuplot >/dev/null || fail "gnuplot is not installed (Debian package gnuplot-nox)"

# Files with CR LF line ends, written on other systems or by spreadsheets,
# read like any other.
header=$(head -n 1 -- "$csv" | tr -d '\r')
IFS=, read -r -a names <<< "$header"
[ "${names[0]:-}" = step ] && [ "${names[1]:-}" = time ] || fail "'$csv' has no step,time header"
[ -z "$paths" ] || [[ $header == step,time,particle,x,y,* ]] || fail "'$csv' is no trace: no step,time,particle,x,y header"

# Of the named columns, those in the header that hold a non-zero value in
# some row.
nonzero() {
  awk -F, -v want="$*" 'BEGIN { n = split(want, w, " ") }
    NR == 1 { sub(/\r$/, ""); for (i = 1; i <= NF; i++) at[$i] = i; next }
    { for (k = 1; k <= n; k++) if ((w[k] in at) && $(at[w[k]]) + 0 != 0) used[w[k]] = 1 }
    END { for (k = 1; k <= n; k++) if (w[k] in used) printf "%s ", w[k] }' < "$csv"
}

if [ -n "$paths" ]; then
  columns=() ylabel=y
elif [ $# -gt 0 ]; then
  columns=("$@")
  ylabel=value
else
  read -r -a columns <<< "$(nonzero kinetic_energy coulomb_energy electric_energy gravity_energy \
                                     other_external_energy other_pair_energy)"
  [[ ",$header," == *,total_energy,* ]] && columns+=(total_energy)
  [ ${#columns[@]} -gt 0 ] || fail "'$csv' has no energy columns to draw (it has: ${header//,/, })"
  ylabel=energy
fi
for c in "${columns[@]}"; do
  [[ ",$header," == *",$c,"* ]] || fail "no column '$c' in '$csv' (it has: ${header//,/, })"
done
# A last row without its newline is a row.
[ "$(awk 'END { print NR }' < "$csv")" -ge 2 ] || fail "'$csv' has no rows"

# Drawn in a private folder beside the file OUT names (through its links)
# and renamed over it when whole, keeping an existing file's permissions. A
# file or folder without any write permission bit says "do not write here",
# to the superuser too.
writable() { [ -w "$1" ] && [[ $(stat -L -c %A -- "$1") == *w* ]]; }
[ -d "$out" ] && fail "'$out' is a directory"
target=$(readlink -m -- "$out"; echo .) && target=${target%$'\n.'}
folder=$(dirname -- "$target"; echo .) && folder=${folder%$'\n.'}
[ -d "$folder" ] || fail "cannot write '$out': no folder '$folder'"
writable "$folder" && { [ ! -e "$target" ] || writable "$target"; } || fail "cannot write '$out': permission denied"
private=$(mktemp -d "$folder/.partivox-plot.XXXXXX") 2>/dev/null || fail "cannot write in '$folder'"
trap 'rm -rf "$private"' EXIT
mode=$(printf '%o' $(( 0666 & ~$(umask) )))
[ -e "$target" ] && mode=$(stat -c %a -- "$target")

# gnuplot runs commands hidden in the text of its code (a backquoted command,
# a line after a newline), so no name the user gave ever becomes part of it:
# gnuplot reads data.csv, a link to the CSV, writes plot.png, and takes the
# title as an argument, a value it never runs. Columns go by number.
case $csv in /*) ln -s -- "$csv" "$private/data.csv" ;; *) ln -s -- "$PWD/$csv" "$private/data.csv" ;; esac
plots=()
for c in "${columns[@]}"; do
  for i in "${!names[@]}"; do [ "${names[i]}" = "$c" ] && break; done
  plots+=("\"data.csv\" using 2:$((i + 1)) with lines linewidth 2 title columnheader($((i + 1)))")
done
axes='set xlabel "time"'$'\n'"set ylabel \"$ylabel\""
# A trace's rows go to paths.dat one block per particle, in the order of its
# steps: gnuplot draws each block as one path. The plane as on the screen:
# equal scales, y downward.
if [ -n "$paths" ]; then
  tail -n +2 -- "$csv" | tr -d '\r' | sort -t, -s -k3,3n |
    awk -F, -v OFS=, '$3 !~ /^[0-9]+$/ { next } seen && $3 != last { printf "\n\n" } { last = $3; seen = 1; print $4, $5 }' \
    > "$private/paths.dat" || fail "cannot write in '$folder'"
  block=0
  for particle in $(tail -n +2 -- "$csv" | cut -d, -f3 | grep -x '[0-9]*' | sort -n -u); do
    plots+=("\"paths.dat\" index $block using 1:2 with lines linewidth 2 title \"particle $particle\"")
    block=$((block + 1))
  done
  [ $block -gt 0 ] || fail "'$csv' has no rows"
  axes='set xlabel "x"'$'\n''set ylabel "y"'$'\n''set size ratio -1'$'\n''set yrange [*:*] reverse'
fi
cat > "$private/plot.gp" <<GNUPLOT
set terminal pngcairo size 800,500 noenhanced font ",11"
set output "plot.png"
set datafile separator ","
set title ARG1
$axes
set key outside right top
set grid
plot $(IFS=,; echo "${plots[*]}")
GNUPLOT
# A full disk leaves a picture cut off where gnuplot still ends with status
# 0: a PNG is whole only when it ends with its IEND chunk.
(cd "$private" && gnuplot -c plot.gp "$(basename -- "$csv")") 2>/dev/null || fail "gnuplot could not draw '$csv'"
[ "$(tail -c 8 "$private/plot.png" | od -An -tx1 | tr -d ' \n')" = 49454e44ae426082 ] ||
  fail "cannot draw '$out': the picture came out cut off (is the disk full?)"
chmod "$mode" "$private/plot.png"
mv -f "$private/plot.png" "$target" 2>/dev/null || fail "cannot write '$out'"
