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
#       plain, flock, exclusive
#                $PORT_HOLDER holds it in that way while the program runs;
#                after an exclusive holder, whether its flag is still set
#       lock-live   LCK..ttyS0 names this script, alive but no holder of COM1
#       lock-stale  LCK..ttyS0 names a process that has ended
#       second   another copy of the program (offscreen) polls COM1 first
#
# For these last states the program runs as a child of this script, which
# then notes in AFTER (START_FILE's directory) what it finds once the program
# has ended: the holder's exclusive flag, the lock file, the first copy.
set -u
com1=$1 start_file=$2 pid_file=$3
shift 3
out="$(dirname "$start_file")"
after="$out/after"
lock=/run/lock/LCK..ttyS0

launch() {
  date +%s.%N >"$start_file"
  echo $$ >"$pid_file"
  exec "$@"
}

# Runs the program as a child rather than becoming it; sets program_status.
run_program() {
  date +%s.%N >"$start_file"
  "$@" &
  local pid=$!
  echo "$pid" >"$pid_file"
  trap 'kill -TERM "$pid" 2>/dev/null' TERM INT HUP
  while :; do
    wait "$pid"
    program_status=$?
    kill -0 "$pid" 2>/dev/null || break
  done
}

# hold MODE: $PORT_HOLDER holds /dev/ttyS0 so until this script ends.
hold() {
  "$PORT_HOLDER" "$1" /dev/ttyS0 >"$out/holder" 2>&1 &
  holder=$!
  local i
  for ((i = 0; i < 200; i++)); do
    grep -q '^holding' "$out/holder" && return 0
    kill -0 "$holder" 2>/dev/null || break
    sleep 0.05
  done
  cat "$out/holder" >&2
  echo "in_namespace.sh: port_holder $1 did not take /dev/ttyS0" >&2
  exit 1
}

# The PID that the lock file names, blanks taken off; empty when there is none.
lock_pid() { [ -e "$lock" ] && head -n 1 "$lock" | tr -d ' \n'; }

: >"$after"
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
  plain | flock | exclusive)
    hold "$com1"
    echo "in_namespace.sh: port_holder $com1 ($holder) holds /dev/ttyS0" >&2
    run_program "$@"
    [ "$com1" = exclusive ] && echo "exclusive mode: $("$PORT_HOLDER" query /dev/ttyS0)" >>"$after"
    kill "$holder"
    exit "$program_status" ;;
  lock-live)
    printf '%10d\n' $$ >"$lock"
    echo $$ >"$out/lock_owner"
    echo "in_namespace.sh: $lock names $$, alive and no holder of /dev/ttyS0" >&2
    run_program "$@"
    echo "lock file names: $(lock_pid)" >>"$after"
    exit "$program_status" ;;
  lock-stale)
    sh -c 'exit 0' &
    dead=$!
    wait "$dead"
    printf '%10d\n' "$dead" >"$lock"
    echo "in_namespace.sh: $lock names $dead, which has ended" >&2
    run_program "$@"
    echo "lock file names: $(lock_pid)" >>"$after"
    exit "$program_status" ;;
  second)
    QT_QPA_PLATFORM=offscreen "$@" >"$out/first_copy.log" 2>&1 &
    first=$!
    for ((i = 0; i < 600; i++)); do
      [ "$(lock_pid)" = "$first" ] && break
      kill -0 "$first" 2>/dev/null || break
      sleep 0.05
    done
    [ "$(lock_pid)" = "$first" ] || {
      echo "in_namespace.sh: the first copy of the program did not take COM1" >&2
      kill "$first"
      exit 1
    }
    echo "in_namespace.sh: a first copy of the program ($first) holds COM1" >&2
    echo "$first" >"$out/lock_owner"
    run_program "$@"
    kill -0 "$first" 2>/dev/null && echo "first copy: running" >>"$after"
    echo "lock file names: $(lock_pid)" >>"$after"
    kill "$first"
    wait "$first"
    exit "$program_status" ;;
  *)
    echo "in_namespace.sh: unknown COM1 state $com1" >&2
    exit 2 ;;
esac
