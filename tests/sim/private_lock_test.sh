#!/usr/bin/env bash
# with_com1.sh gives its command a lock directory of its own: /run/lock (and
# /var/lock) inside the namespace is an empty tmpfs, two runs side by side each
# take LCK..ttyS0, and nothing written there reaches the machine's /run/lock.
#
#   private_lock_test.sh SIMULATOR
#
# Exit status 0 when all holds, 77 when with_com1.sh cannot run here.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
sim=$1
outside="$(stat -c %d /run/lock)"
probe="LCK..private_lock_test.$$"

# Run inside: takes LCK..ttyS0 as a port's owner would (O_EXCL) and keeps it
# a moment, so that the two runs overlap.
inside='
  set -C
  [ "$(stat -c %d /run/lock)" != "$1" ] || { echo "FAIL: /run/lock is the machine'"'"'s own"; exit 1; }
  [ "$(stat -L -c %d /var/lock)" = "$(stat -c %d /run/lock)" ] ||
    { echo "FAIL: /var/lock is not the private lock directory"; exit 1; }
  [ -z "$(ls -A /run/lock)" ] || { echo "FAIL: the private lock directory is not empty"; exit 1; }
  printf "%10d\n" $$ >/var/lock/LCK..ttyS0 || { echo "FAIL: LCK..ttyS0 was taken"; exit 1; }
  : >"/run/lock/$2"
  sleep 1'
bash "$here/with_com1.sh" --sim "$sim" -- sh -c "$inside" first "$outside" "$probe" &
first=$!
bash "$here/with_com1.sh" --sim "$sim" -- sh -c "$inside" second "$outside" "$probe"
second_status=$?
wait "$first"
first_status=$?
((first_status == 77 || second_status == 77)) && exit 77

failures=0
for status in "$first_status" "$second_status"; do
  if ((status == 0)); then
    echo "ok: a run took LCK..ttyS0 in a private, empty lock directory"
  else
    echo "FAIL: a run ended with status $status"
    failures=$((failures + 1))
  fi
done
if [ -e "/run/lock/$probe" ]; then
  echo "FAIL: a file written in the namespace's /run/lock reached the machine's"
  rm -f "/run/lock/$probe"
  failures=$((failures + 1))
else
  echo "ok: the machine's /run/lock never saw the namespace's files"
fi
((failures == 0))
