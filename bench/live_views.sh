#!/usr/bin/env bash
# What the live views cost, side by side on the 1000-particle Coulomb scene
# at "表示間隔" 10: the simulator's loop with the chart of the conserved
# quantities open against closed, the same with a Morse pair slot added, and
# with trails shown against hidden; and the batch runner with
# "--series --every 1" against without a series. The runs of each pair
# alternate, ROUNDS times, so that a change of the machine's load meets
# both. Needs an X server; makes a private one if none is set.
#
#   bench/live_views.sh [BIN_DIR] [SECONDS] [ROUNDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-$here/../build/bin}" && pwd)
seconds=${2:-5}
rounds=${3:-3}
# shellcheck source=bench/loop_scene.sh
. "$here/loop_scene.sh"

loop() {  # options...
  "$here/../tests/with-display.sh" "$bin/partivox-loop-bench" scene.txt 10 "$seconds" "$@" |
    sed 's/.*: \([0-9.]*\) steps.*/\1/'
}
batch() {  # steps options...
  "$bin/partivox-batch" scene.txt out.txt "$@" 2>&1 | awk '/^steps per second/ {print $4}'
}

# Prints "name: with / without = ratio" for the ROUNDS alternating pairs.
compare() {  # name with-command... -- without-command...
  local name=$1 with=() without=() a b
  shift
  while [ "$1" != -- ]; do with+=("$1"); shift; done
  shift
  without=("$@")
  for _ in $(seq "$rounds"); do
    a=$("${with[@]}")
    b=$("${without[@]}")
    awk -v n="$name" -v a="$a" -v b="$b" 'BEGIN { printf "%-34s %8.1f / %8.1f steps/s = %5.1f %%\n", n, a, b, 100 * a / b }'
  done
}

probe=$(batch 100)
steps=$(awk -v r="$probe" -v s="$seconds" 'BEGIN {print int(r * s) + 1}')
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
compare "loop, chart open / closed" loop --chart -- loop
compare "loop + Morse, chart open / closed" loop --morse --chart -- loop --morse
compare "loop, trails shown / hidden" loop --trails -- loop
compare "batch, --series --every 1 / none" batch "$steps" --series series.csv --every 1 -- batch "$steps"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
