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
# shellcheck source=built_programs.sh
. "$(dirname "$0")/built_programs.sh" bench/map_time
map_time="$build/bench/map_time"
exec xvfb-run -a -s "-screen 0 1024x768x24" \
  "$tree/tests/sim/with_com1.sh" --sim "$sim" -- "$map_time" "$runs" "Test ModBUS VEK523" "$program"
