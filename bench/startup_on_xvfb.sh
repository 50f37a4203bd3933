#!/usr/bin/env bash
# Time from starting the real program to its window mapped on a virtual X
# desktop, RUNS times (default 21), and the median.
#
#   bench/startup_on_xvfb.sh [RUNS]
#
# Runs map_time (bench/MapTime.cpp) under xvfb-run, inside
# tests/sim/with_com1.sh so that COM1 reaches the simulator should a run's
# first tick (500 ms after the window shows) come before its close; root is
# needed for that. The programs are those built in $VEK_BUILD (default:
# build/ of this source tree). Exit status 0 when measured, 77 when it cannot
# run here, 1 otherwise.
set -uo pipefail
runs=${1:-21}
here="$(cd "$(dirname "$0")" && pwd)"
tree="$(cd "$here/.." && pwd)"
build="${VEK_BUILD:-$tree/build}"
program="$build/app/Test_ModBUS_Vek523"
sim="$build/tests/sim/vek523_sim"
map_time="$build/bench/map_time"

for f in "$program" "$sim" "$map_time"; do
  [ -x "$f" ] || { echo "startup_on_xvfb.sh: $f is not built (set VEK_BUILD to the build directory)" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "SKIPPED: no xvfb-run" >&2; exit 77; }
unset QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1024x768x24" \
  "$tree/tests/sim/with_com1.sh" --sim "$sim" -- "$map_time" "$runs" "Test ModBUS VEK523" "$program"
