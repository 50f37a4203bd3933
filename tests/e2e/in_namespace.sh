#!/usr/bin/env bash
# Runs inside the private mount namespace that with_com1.sh makes, where
# /dev/ttyS0 is the simulator's pseudo-terminal: leaves COM1 as the scenario
# wants it, notes when the program starts and its process id, and becomes the
# program (so its exit status is the program's).
#
#   in_namespace.sh COM1 START_FILE PID_FILE PROGRAM [ARGS...]
#
# COM1: sim      as with_com1.sh made it: the simulated converter and device
#       held     another program holds it (an flock on the device, kept by
#                flock(1) while the program runs)
#       missing  no device behind it: a device node of no driver is bound over
#                it (an empty file where nodes cannot be made), so opening fails
set -u
com1=$1 start_file=$2 pid_file=$3
shift 3

launch() {
  date +%s.%N >"$start_file"
  echo $$ >"$pid_file"
  exec "$@"
}

case "$com1" in
  sim)
    launch "$@" ;;
  held)
    exec flock --close /dev/ttyS0 bash "$0" sim "$start_file" "$pid_file" "$@" ;;
  missing)
    dir="$(mktemp -d)"
    if mknod "$dir/none" c 0 0 2>/dev/null; then
      what="a device node of no driver (0:0)"
    else
      : >"$dir/none"
      what="an empty file"
    fi
    mount --bind "$dir/none" /dev/ttyS0 || { echo "SKIPPED: cannot cover /dev/ttyS0" >&2; exit 77; }
    rm -rf "$dir"
    echo "in_namespace.sh: /dev/ttyS0 is $what" >&2
    launch "$@" ;;
  *)
    echo "in_namespace.sh: unknown COM1 state $com1" >&2
    exit 2 ;;
esac
