#!/usr/bin/env bash
# The whole program polling the simulated converter and VEK523 on a virtual X
# desktop: its CPU time and memory over SECONDS (default 60) after start-up.
#
#   bench/program_on_xvfb.sh [SECONDS]
#
# Runs the program as built in $VEK_BUILD (default: build/ of this source
# tree) under xvfb-run, with COM1 on the simulator (tests/sim/with_com1.sh,
# so root is needed). Start-up is over once the first poll's answer has gone
# out: the window is up, the port open, the converter set up. From there the
# script reads, for the program's process, utime+stime from /proc/PID/stat
# (clock ticks, every thread the process ever had) and the sum of
# /proc/PID/task/*/schedstat (nanoseconds on a CPU, the threads alive at the
# end), then again SECONDS later, together with VmRSS and VmHWM, and the
# polls counted on the wire in between. The X server's CPU time over the same
# span is shown apart: it is the drawing that the program asks for. Then the
# window is closed and the program must end with exit status 0.
#
# Exit status 0 when measured, 77 when it cannot run here, 1 otherwise.
set -uo pipefail
if [ "${1:-}" = "--session" ]; then
  session_only=1; shift
fi
seconds=${1:-60}
# shellcheck source=built_programs.sh
. "$(dirname "$0")/built_programs.sh" tests/ui/x_desktop
xdesk="$build/tests/ui/x_desktop"

# CPU of a process: "<ticks of utime+stime> <ns of its live threads>".
cpu() {
  local ticks ns=0 t
  ticks=$(sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }')
  for t in /proc/"$1"/task/*/schedstat; do
    ns=$((ns + $(cut -d' ' -f1 "$t" 2>/dev/null || echo 0)))
  done
  echo "$ticks $ns"
}
status_kb() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }
requests() { awk '$2 == "RX" && $3 == "0F" { n++ } END { print n + 0 }' "$wire" 2>/dev/null; }

session() {
  wire="$(mktemp "${TMPDIR:-/tmp}/program_on_xvfb.XXXXXX")"
  trap 'rm -f "$wire"' EXIT
  "$tree/tests/sim/with_com1.sh" --sim "$sim" --wire-log "$wire" -- "$program" &
  local runner=$!
  fail() { echo "FAIL: $*" >&2; kill -TERM "$runner" 2>/dev/null; wait "$runner" 2>/dev/null; exit 1; }
  if ! "$xdesk" wait "$title" 20; then
    kill -0 "$runner" 2>/dev/null || { wait "$runner"; exit $?; }  # 77 when COM1 cannot be covered
    fail "the window did not appear"
  fi
  # The program's own process: with_com1.sh's child that runs the program.
  local exe pid="" c
  exe="$(readlink -f "$program")"
  for c in $(pgrep -P "$runner"); do
    [ "$(readlink "/proc/$c/exe" 2>/dev/null)" = "$exe" ] && pid=$c
  done
  [ -n "$pid" ] || fail "no process of the program"
  local xvfb
  xvfb="$(pgrep -P "$PPID" -x Xvfb | head -n 1)"

  # Start-up: the first request out and its answer back (133 bytes).
  for _ in $(seq 1 100); do
    (($(awk '$2 == "TX" { n++ } END { print n + 0 }' "$wire") >= 23 + 133)) && break
    sleep 0.1
  done
  (($(requests) >= 1)) || fail "the device was not polled"
  sleep 0.5

  local hz from to x_from x_to rss_from polls_from start end
  hz=$(getconf CLK_TCK)
  start=$(date +%s.%N)
  from=$(cpu "$pid"); rss_from=$(status_kb "$pid" VmRSS); polls_from=$(requests)
  [ -n "$xvfb" ] && x_from=$(cpu "$xvfb")
  sleep "$seconds"
  to=$(cpu "$pid"); end=$(date +%s.%N)
  [ -n "$xvfb" ] && x_to=$(cpu "$xvfb")
  local rss_to hwm polls
  rss_to=$(status_kb "$pid" VmRSS); hwm=$(status_kb "$pid" VmHWM); polls=$(($(requests) - polls_from))

  awk -v f="$from" -v t="$to" -v xf="${x_from:-}" -v xt="${x_to:-}" -v hz="$hz" -v s="$start" -v e="$end" \
      -v r0="$rss_from" -v r1="$rss_to" -v hwm="$hwm" -v polls="$polls" 'BEGIN {
    split(f, a); split(t, b); span = e - s
    ticks = (b[1] - a[1]) / hz; ns = (b[2] - a[2]) / 1e9
    printf "program, %.1f s after start-up, %d polls:\n", span, polls
    printf "  CPU %.3f s by /proc/PID/stat (%.3f %% of one core), %.4f s by schedstat (%.4f %%)\n",
           ticks, 100 * ticks / span, ns, 100 * ns / span
    if (polls > 0) printf "  CPU per poll %.2f ms (schedstat)\n", 1000 * ns / polls
    printf "  VmRSS %d kB at the start, %d kB at the end (%+d kB, %.0f bytes per poll); VmHWM %d kB\n",
           r0, r1, r1 - r0, (polls > 0 ? 1024 * (r1 - r0) / polls : 0), hwm
    if (xf != "") {
      split(xf, c); split(xt, d); xns = (d[2] - c[2]) / 1e9
      printf "X server (Xvfb) over the same span: CPU %.4f s (%.4f %% of one core)\n", xns, 100 * xns / span
    }
  }'

  "$xdesk" close "$title"
  for _ in $(seq 1 100); do
    kill -0 "$runner" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$runner" 2>/dev/null && fail "closing the window did not end the program"
  wait "$runner"; local status=$?
  ((status == 0)) || { echo "FAIL: exit status $status after the window closed" >&2; exit 1; }
  exit 0
}
if [ -n "${session_only:-}" ]; then
  session
fi
exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --session "$seconds"
