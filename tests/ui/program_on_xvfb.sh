#!/usr/bin/env bash
# Runs the program on a virtual X desktop with COM1 reaching the simulated
# converter and VEK523: the converter is set up and the device polled (the
# simulator's wire record shows every byte), a picture of the window is kept,
# and closing the window ends the program with exit code 0.
#
#   program_on_xvfb.sh PROGRAM SIMULATOR X_DESKTOP ARTIFACTS_DIR
#
# Exit status 0 when all holds, 77 when it cannot run here, 1 otherwise.
set -uo pipefail
if [ "${1:-}" = "--session" ]; then
  session_only=1; shift
fi
(($# == 4)) || { echo "usage: program_on_xvfb.sh PROGRAM SIMULATOR X_DESKTOP ARTIFACTS_DIR" >&2; exit 2; }
program=$1 sim=$2 xdesk=$3 artifacts=$4
here="$(cd "$(dirname "$0")" && pwd)"
with_com1="$here/../sim/with_com1.sh"
title="Test ModBUS VEK523"

command -v xvfb-run >/dev/null || { echo "SKIPPED: no xvfb-run" >&2; exit 77; }
mkdir -p "$artifacts"
wire="$artifacts/program_on_xvfb.wire"
shot="$artifacts/program_on_xvfb.png"
rm -f "$wire" "$shot"
unset QT_QPA_PLATFORM

# The wire record: "<time> RX|TX HH", one byte a line.
bytes() { awk -v d="$1" '$2 == d { printf "%s ", $3 }' "$wire" 2>/dev/null; }
count() { awk -v d="$1" '$2 == d { n++ } END { print n + 0 }' "$wire" 2>/dev/null; }

answer_text="#QZ RS-485 9600bit/s OK"
request="0F 04 00 10 00 40 F1 11"
setup="2A 2A 2A 2A 2A 35 30 2C 30 2C 30 2C 30 2C"

# The desktop session: the program on COM1, two polls, a picture, the close.
session() {
  "$with_com1" --sim "$sim" --wire-log "$wire" --setup-answer "$answer_text" \
    --regs 16=0x0790,215,-12,0x7FFF --regs 24=1000 --regs 28=0x0040,0x0010,0,65535 \
    --regs 32=0x0100,1,2,3 --regs 47=0x7FFF --regs 64=0x0680,-1 --regs 79=258 \
    -- "$program" &
  local pid=$!
  if ! "$xdesk" wait "$title" 20; then
    if kill -0 "$pid" 2>/dev/null; then
      echo "FAIL: the window did not appear" >&2; kill "$pid"; exit 1
    fi
    wait "$pid"; local status=$?
    ((status == 77)) && exit 77
    echo "FAIL: the program ended without a window (exit status $status)" >&2; exit 1
  fi
  # Two answers out (the converter's text, then 133 bytes each), then one tick
  # more so the second drain has set the indicators and the window has painted.
  local want=$(( ${#answer_text} + 2 * 133 ))
  for _ in $(seq 1 150); do
    (( $(count TX) >= want )) && break
    sleep 0.1
  done
  (( $(count TX) >= want )) || { echo "FAIL: the device was not polled twice" >&2; kill "$pid"; exit 1; }
  sleep 0.8
  "$xdesk" shot "$title" "$shot" || { echo "FAIL: no picture of the window" >&2; kill "$pid"; exit 1; }
  "$xdesk" close "$title"
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: closing the window did not end the program" >&2; kill "$pid"; exit 1
  fi
  wait "$pid"; local status=$?
  ((status == 0)) || { echo "FAIL: exit status $status after the window closed" >&2; exit 1; }
  exit 0
}
if [ -n "${session_only:-}" ]; then
  session
fi
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --session "$@"
status=$?
((status == 0)) || exit "$status"

rx="$(bytes RX)"
tx="$(bytes TX)"
expected_rx="$setup $request $request "
[[ "$rx" == "$expected_rx"* ]] || { echo "FAIL: the line carried: $rx" >&2; exit 1; }
[[ "$tx" == *"0F 04 80 07 90 00 D7 FF F4 7F FF "* ]] || { echo "FAIL: the device answered: $tx" >&2; exit 1; }
echo "wire record: $wire"
echo "window picture: $shot"
exit 0
