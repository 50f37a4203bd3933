#!/usr/bin/env bash
# How closely the program keeps its 500 ms ticks: the program itself on a
# virtual X desktop, polling the simulated converter and VEK523 for SECONDS
# (default 180), its writes timed on the wire by the simulator.
#
#   bench/tick_spread.sh [SECONDS] [BUSY]
#
# BUSY (default 0) processes that spin on the CPU meanwhile, to see the
# schedule on a loaded machine. Runs the program as built in $VEK_BUILD
# (default: build/ of this source tree) under xvfb-run, with COM1 on the
# simulator (tests/sim/with_com1.sh, so root is needed).
#
# A tick that writes is seen on the wire: the set-up string at tick 2, a
# request at tick 4 and every fourth tick after it. Printed: the set-up
# string and the first request after the program started; the poll period
# (one request to the next, four ticks); and each request's lateness against
# a schedule of exactly 2 s from the first request, which shows both a tick's
# spread and any drift. Exit status 0 when measured, 77 when it cannot run
# here, 1 otherwise.
set -uo pipefail
if [ "${1:-}" = "--session" ]; then
  session_only=1; shift
fi
seconds=${1:-180} busy=${2:-0}
# shellcheck source=built_programs.sh
. "$(dirname "$0")/built_programs.sh" tests/ui/x_desktop
xdesk="$build/tests/ui/x_desktop"
[ "$(id -u)" -eq 0 ] || { echo "SKIPPED: COM1 on the simulator needs root" >&2; exit 77; }

session() {
  local start runner i
  spinners=()
  wire="$(mktemp "${TMPDIR:-/tmp}/tick_spread.XXXXXX")"
  trap 'rm -f "$wire"; ((${#spinners[@]})) && kill "${spinners[@]}" 2>/dev/null' EXIT
  for ((i = 0; i < busy; i++)); do
    (while :; do :; done) &
    spinners+=($!)
  done
  start=$(date +%s.%N)
  "$tree/tests/sim/with_com1.sh" --sim "$sim" --wire-log "$wire" -- "$program" &
  runner=$!
  if ! "$xdesk" wait "$title" 20; then
    kill -0 "$runner" 2>/dev/null || { wait "$runner"; exit $?; }
    echo "FAIL: the window did not appear" >&2; kill -TERM "$runner"; exit 1
  fi
  sleep "$seconds"
  "$xdesk" close "$title"
  wait "$runner"

  echo "program on Xvfb for $seconds s, $busy busy processes, load $(cut -d' ' -f1 /proc/loadavg) at the end:"
  # The first byte of each burst the program wrote (bytes closer than 150 ms
  # are one burst).
  awk -v start="$start" '
    $2 == "RX" { if (n == 0 || $1 - last > 0.15) t[n++] = $1 - start; last = $1 }
    END {
      if (n < 3) { print "  too few writes: " n; exit 1 }
      printf "  set-up string %.3f s after start, first request %.3f s after it\n", t[0], t[1] - t[0]
      min = 1e9; max = -1e9; lmin = 1e9; lmax = -1e9
      for (k = 2; k < n; k++) {
        g = t[k] - t[k - 1]; sum += g; sq += g * g; m++
        if (g < min) min = g; if (g > max) max = g
      }
      for (k = 1; k < n; k++) {
        l = t[k] - t[1] - 2 * (k - 1)
        if (l < lmin) lmin = l; if (l > lmax) lmax = l
      }
      mean = sum / m
      printf "  %d requests; poll period min %.4f, mean %.4f, max %.4f s (sd %.2f ms, spread %.1f ms)\n",
             n - 1, min, mean, max, 1000 * sqrt(sq / m - mean * mean), 1000 * (max - min)
      printf "  lateness against 2 s from the first request: %.1f to %.1f ms (spread %.1f ms)\n",
             1000 * lmin, 1000 * lmax, 1000 * (lmax - lmin)
    }' "$wire"
}
if [ -n "${session_only:-}" ]; then
  session
  exit $?
fi
exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --session "$seconds" "$busy"
