#!/usr/bin/env bash
# Runs a command with COM1 reaching the simulated converter and VEK523.
#
#   with_com1.sh [--sim PATH] [SIMULATOR OPTIONS...] -- COMMAND [ARGS...]
#
# Starts vek523_sim on the master of a pseudo-terminal pair of its own
# (simulator options are passed through: --regs, --mode, --setup-answer,
# --wire-log, ...; see vek523_sim --help), then runs COMMAND in a private
# mount namespace in which /dev/ttyS0 is the terminal end of the pair, so a
# program that opens COM1 talks to the simulator; no other process holds
# that end. The machine's own /dev/ttyS0 is never opened and, outside that
# namespace, never covered. In the namespace /run/lock (and /var/lock, where it
# is a directory of its own) is an empty tmpfs, so that lock files such as
# LCK..ttyS0 stay with this COM1: runs side by side never see each other's,
# and none reaches the machine's own lock directory. The simulator is ended
# when COMMAND ends; a TERM, INT or HUP to this script is passed on to COMMAND.
#
#   --sim PATH   the simulator program (default: $VEK523_SIM, else
#                build/tests/sim/vek523_sim of this source tree)
#
# While COMMAND runs, WITH_COM1_PTY names the pseudo-terminal that /dev/ttyS0
# stands for. Exit status: COMMAND's; 77 when this cannot be done here (not
# root, no mount namespaces, no /dev/ttyS0 to cover); 1 when the simulator
# does not start.
#
# Example: tests/sim/with_com1.sh --regs 16=215,-12 --wire-log /tmp/wire -- build/app/Test_ModBUS_Vek523
set -uo pipefail

skip() {
  echo "with_com1.sh: SKIPPED: $*" >&2
  exit 77
}

sim="${VEK523_SIM:-$(cd "$(dirname "$0")/../.." && pwd)/build/tests/sim/vek523_sim}"
sim_args=()
while (($#)); do
  case "$1" in
    --sim) sim="$2"; shift 2 ;;
    --) shift; break ;;
    *) sim_args+=("$1"); shift ;;
  esac
done
(($#)) || { echo "usage: with_com1.sh [--sim PATH] [SIMULATOR OPTIONS...] -- COMMAND [ARGS...]" >&2; exit 2; }

[ "$(id -u)" -eq 0 ] || skip "binding a pty over /dev/ttyS0 needs root"
[ -e /dev/ttyS0 ] || skip "there is no /dev/ttyS0 to cover"
unshare -m true 2>/dev/null || skip "no private mount namespaces here"
[ -x "$sim" ] || { echo "with_com1.sh: no simulator at $sim" >&2; exit 1; }

dir="$(mktemp -d "${TMPDIR:-/tmp}/with_com1.XXXXXX")"
sim_pid=""
cleanup() {
  if [ -n "$sim_pid" ]; then
    kill -TERM "$sim_pid" 2>/dev/null
    wait "$sim_pid" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

"$sim" --link "$dir/com1" --ready-file "$dir/ready" "${sim_args[@]}" &
sim_pid=$!
for _ in $(seq 1 1000); do
  [ -e "$dir/ready" ] && break
  kill -0 "$sim_pid" 2>/dev/null || { echo "with_com1.sh: the simulator ended at start" >&2; exit 1; }
  sleep 0.01
done
[ -e "$dir/ready" ] || { echo "with_com1.sh: the simulator did not start within 10 s" >&2; exit 1; }

pty="$(readlink -f "$dir/com1")"
# In the background, so that a signal to this script reaches COMMAND at once.
WITH_COM1_PTY="$pty" unshare -m --propagation private -- sh -c '
  mount --bind "$1" /dev/ttyS0 || { echo "with_com1.sh: SKIPPED: cannot bind $1 over /dev/ttyS0" >&2; exit 77; }
  # Lock files of this COM1 go to a lock directory of its own.
  for lock in /run/lock "$(readlink -f /var/lock)"; do
    [ -d "$lock" ] && ! [ "$lock" = "$done_lock" ] || continue
    mount -t tmpfs -o mode=1777,size=1m with_com1_lock "$lock" ||
      { echo "with_com1.sh: SKIPPED: cannot mount a private $lock" >&2; exit 77; }
    done_lock=$lock
  done
  shift
  exec "$@"' with_com1 "$pty" "$@" <&0 &
command_pid=$!
trap 'kill -TERM "$command_pid" 2>/dev/null' TERM INT HUP
while :; do
  wait "$command_pid"
  status=$?
  kill -0 "$command_pid" 2>/dev/null || break
done
exit "$status"
