#!/usr/bin/env bash
# One row of scenarios.table: the program itself on a virtual X desktop of its
# own (xvfb-run -a), in a private mount namespace in which COM1 (/dev/ttyS0)
# is the terminal end of a pseudo-terminal pair whose master the simulated
# converter and VEK523 hold (tests/sim/with_com1.sh). Checked on the wire (every byte
# that the program writes, with its time), by the windows on the screen, by
# the program's exit code; pictures, the wire record and the program's output
# are kept in ARTIFACTS_DIR/SCENARIO.
#
#   scenario.sh SCENARIO PROGRAM SIMULATOR X_HANDS ARTIFACTS_DIR [SERVER_NUM]
#
# SERVER_NUM: where xvfb-run starts to look for a free display number (200),
# so that scenarios started together do not race for one.
# Exit status 0 when all holds, 77 when it cannot run here, 1 otherwise.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
in_session=""
if [ "${1:-}" = "--session" ]; then
  in_session=1
  shift
fi
(($# == 5 || $# == 6)) || {
  echo "usage: scenario.sh SCENARIO PROGRAM SIMULATOR X_HANDS ARTIFACTS_DIR [SERVER_NUM]" >&2
  exit 2
}
scenario=$1 program=$2 sim=$3 xh=$4 artifacts=$5 server_num=${6:-200}
row="$(awk -v s="$scenario" '$1 == s' "$here/scenarios.table")"
[ -n "$row" ] || { echo "scenario.sh: no scenario $scenario in scenarios.table" >&2; exit 2; }
read -r _ test sim_options <<<"$row"
out="$artifacts/$scenario"
wire_file="$out/wire" start_file="$out/start" pid_file="$out/pid"

skip() {
  echo "SKIPPED: $*"
  exit 77
}

if [ -z "$in_session" ]; then
  [ "$(id -u)" -eq 0 ] || skip "COM1 on a pseudo-terminal needs a mount namespace, which needs root"
  command -v xvfb-run >/dev/null || skip "no xvfb-run"
  rm -rf "$out"
  mkdir -p "$out"
  # xvfb-run -a can lose a race for a display number; the session then never starts.
  for attempt in 1 2 3; do
    xvfb-run -a -n "$server_num" -s "-screen 0 1024x768x24" bash "$0" --session "$@"
    status=$?
    [ -e "$out/session" ] && exit "$status"
    echo "the X server did not start (attempt $attempt)"
    sleep 1
  done
  exit 1
fi

: >"$out/session"
unset QT_QPA_PLATFORM
# The spin boxes take the locale's decimal separator; one locale for all runs.
export LC_ALL=C.UTF-8
# shellcheck source=wire.sh
. "$here/wire.sh"
# shellcheck source=desktop.sh
. "$here/desktop.sh"

# Watches four polls of a device that answers, or misbehaves as the simulator
# is told: the program keeps its schedule, writes the right bytes, shows no
# box (a bad answer is no failure of the program's), and ends cleanly.
run_schedule() {
  # shellcheck disable=SC2086
  start_program sim $sim_options
  wait_frames 5 30 || fail "four requests did not come within 30 s"
  sleep 0.7  # the last drain has set the indicators and the window has painted
  shot window
  program_alive && ok "the program runs after $((${#F[@]} - 1)) polls" || fail "the program ended by itself"
  close_program
  read_frames
  expect_startup
  expect_polls 1 $((${#F[@]} - 1))
  ((max_windows == 1)) && ok "no other window appeared" || fail "$max_windows top-level windows at once: a box appeared"
}

# Clicks the pause button while the step machine is in STATE, holds it down
# over two poll periods, then clicks it up again.
run_pause() {
  local state=$1 click held_from release last_held
  start_program sim
  if [ "$state" = startup ]; then
    click="$(click_pause)"
    wait_frames 2 30 || fail "no request within 30 s"
    last_held=1  # the first poll is not held
  else
    wait_frames 2 30 || fail "no request within 30 s"
    # The request went out at the tick that ran state 20, T[1]; ticks follow
    # every 500 ms: state 21 until T[1] + 0.5, 22 until + 1.0, 29 until + 1.5,
    # 20 until + 2.0, when the next request goes out.
    case "$state" in
      21) sleep_until "$(minus "${T[1]}" -0.25)" ;;
      22) sleep_until "$(minus "${T[1]}" -0.75)" ;;
      20) sleep_until "$(minus "${T[1]}" -1.8)" ;;
    esac
    click="$(click_pause)"
    last_held=1
    if [ "$state" = 20 ]; then
      wait_frames 3 10 || fail "the poll under way sent no request: the click held it"
      last_held=2  # the poll under way sends its request
    fi
  fi
  held_from=${T[last_held]:-0}
  # Down over the next two poll periods, released half a tick off the ticks.
  release="$(minus "$held_from" -4.25)"
  sleep_until "$release"
  shot paused
  release="$(click_pause)"
  wait_frames $((last_held + 3)) 15 || fail "the polls did not come back after the release"
  shot window
  close_program

  read_frames
  expect_startup
  local n=${#F[@]}
  echo "pause clicked down at ${click} s (request 1 went out at ${T[1]:-none} s), up at ${release} s"
  case "$state" in
    startup)
      before "$click" "$(minus "${T[0]}" -0.45)" && ok "the click came during start-up" ||
        fail "the click came at $click s, after start-up" ;;
    20)
      before "$click" "${T[2]:-0}" && ok "the click came before the poll under way sent its request" ||
        fail "the click came at $click s, after request 2 (${T[2]:-none} s): state 20 was missed"
      expect_bytes 2 "$REQUEST" "the request of the poll under way"
      expect_gap "${T[1]}" "${T[2]:-0}" "$POLL_PERIOD" "the request of the poll under way after request 1" ;;
  esac
  ((n == last_held + 3)) || fail "the program wrote $n bursts, expected $((last_held + 3))"
  # Nothing between the last request before the hold and the release.
  if ((n > last_held + 1)) && before "$release" "${T[last_held + 1]}"; then
    ok "nothing on the wire while the button was down ($(minus "$release" "${T[last_held]}") s)"
  else
    fail "the program wrote while the button was down"
  fi
  # The first tick after the release passes the gate, the second sends.
  expect_gap "$release" "${T[last_held + 1]:-0}" "$AFTER_RELEASE" "first request after the release"
  expect_bytes $((last_held + 1)) "$REQUEST" "first request after the release"
  expect_bytes $((last_held + 2)) "$REQUEST" "next request"
  expect_gap "${T[last_held + 1]:-0}" "${T[last_held + 2]:-0}" "$POLL_PERIOD" "next request after it"
  ((max_windows == 1)) && ok "no other window appeared" || fail "a box appeared"
}

# Works the spin boxes after each request; the next request carries what they
# then read. Each step is "ACTIONS|REQUEST"; an action is BOX=TEXT (typed into
# the box), BOX:KEY (a click into the box, then the key) or BOX:wheel:N (N
# notches of the wheel over the box).
spin_steps() {
  local steps=("$@") done_at=() i action box
  start_program sim
  wait_frames 2 30 || fail "no request within 30 s"
  for ((i = 0; i < ${#steps[@]}; i++)); do
    for action in ${steps[i]%%|*}; do
      box="${action%%[=:]*}"
      case "$action" in
        *=*) done_at[i]="$(type_into "$box" "${action#*=}")" ;;
        *:wheel:*)
          # shellcheck disable=SC2046
          done_at[i]="$(to_rel "$("$xh" wheel "$TITLE" $(spin_box_point "$box") "${action##*:}")")" ;;
        *)
          # shellcheck disable=SC2046
          "$xh" click "$TITLE" $(spin_box_point "$box") >/dev/null
          done_at[i]="$(to_rel "$("$xh" keys "$TITLE" "${action#*:}")")" ;;
      esac
    done
    wait_frames $((i + 3)) 10 || fail "no request after ${steps[i]%%|*}"
  done
  shot window
  close_program
  read_frames
  expect_startup
  for ((i = 0; i < ${#steps[@]}; i++)); do
    expect_bytes $((i + 2)) "${steps[i]#*|}" "request after ${steps[i]%%|*}"
    expect_gap "${T[i + 1]:-0}" "${T[i + 2]:-0}" "$POLL_PERIOD" "request $((i + 2)) after request $((i + 1))"
    before "${done_at[i]}" "${T[i + 2]:-0}" || fail "${steps[i]%%|*} ended at ${done_at[i]} s, after the request"
  done
  ((${#F[@]} == ${#steps[@]} + 2)) || fail "the program wrote ${#F[@]} bursts, expected $((${#steps[@]} + 2))"
}

# Typing: each box reads the low byte of its value, 0 for text that is no
# number.
run_spins() {
  spin_steps \
    "Addr=7|07 04 00 10 00 40 F0 59" \
    "Reg1=300 N=-2|07 04 00 2C 00 FE B0 25" \
    "Addr=x1y2z Reg1=1.5|0C 04 00 00 00 FE 70 97" \
    "Addr=+15 N=|0F 04 00 00 00 00 F1 24"
}

# Stepping: Up past the top of the 32-bit range wraps round; Page Up, Page
# Down and the mouse wheel step nothing.
run_steps() {
  spin_steps \
    "Addr=2147483647 Addr:Up|00 04 00 10 00 40 F1 EE" \
    "Reg1:Prior Reg1:Prior Reg1:Next|00 04 00 10 00 40 F1 EE" \
    "N:wheel:3 N:wheel:-1|00 04 00 10 00 40 F1 EE"
}

# The device hangs up after its first answer: the next drain fails, and so
# does every tick after it.
run_hangup() {
  # shellcheck disable=SC2086
  start_program sim $sim_options
  wait_windows 2 30 || fail "no error box within 30 s"
  local box_at
  box_at="$(now_rel)"
  read_frames

  # Over a few seconds with the box up: one box, and the program idle.
  local cpu_start cpu_end watch_start
  cpu_start="$(cpu_seconds)" watch_start="$(now_rel)"
  watch_windows 3
  ((watch_min == 2 && watch_max == 2)) && ok "one box stayed up for 3 s" ||
    fail "between $watch_min and $watch_max top-level windows while the box was up"
  shot box "!$TITLE"
  "$xh" screen "$out/screen.png" || fail "no picture of the screen"

  # Enter dismisses the box at once; the next tick fails again and opens one
  # box again, never two. Enter goes just after a tick (ticks fall every
  # 0.5 s from request 2 on), so that the screen shows no box for most of a
  # tick before the next one opens.
  local dismissed gone tick
  if [ -n "${T[2]:-}" ]; then
    tick="$(awk -v t2="${T[2]}" -v now="$(now_rel)" \
      'BEGIN { k = int((now - t2) / 0.5) + 1; printf "%.3f", t2 + 0.5 * k + 0.06 }')"
    sleep_until "$tick"
  fi
  dismissed="$(to_rel "$("$xh" keys "!$TITLE" Return)")"
  if wait_windows 1 3; then
    gone="$(now_rel)"
    ok "Enter dismissed the box within $(minus "$gone" "$dismissed") s"
  else
    fail "the box did not go on Enter"
  fi
  wait_windows 2 3 && ok "the next tick showed the failure in a new box" || fail "no new box after the dismissal"
  watch_windows 2
  cpu_end="$(cpu_seconds)"
  local span share
  span="$(minus "$(now_rel)" "$watch_start")"
  share="$(awk -v c="$(minus "$cpu_end" "$cpu_start")" -v s="$span" 'BEGIN { printf "%.3f", c / s }')"
  within "$share" 0 0.25 && ok "CPU time while the boxes came and went: $share of a core over $span s" ||
    fail "CPU time while the boxes came and went: $share of a core over $span s"
  ((max_windows == 2)) && ok "never more than one box at a time" ||
    fail "$max_windows top-level windows at once"

  program_alive || fail "the program ended by itself"
  close_program
  echo "closing with a box up took $close_attempts attempt(s) of WM_DELETE_WINDOW"
  expect_startup
  expect_bytes 2 "$REQUEST" "the request that the device hung up on"
  before "${T[2]:-99999}" "$box_at" || fail "the box came before the second request"
}

# The device hangs up and a box is up; the user closes the main window
# (WM_DELETE_WINDOW to it, the box left as it is): the box and the window go,
# and the program ends with exit code 0 within a second.
run_close_during_box() {
  # shellcheck disable=SC2086
  start_program sim $sim_options
  wait_windows 2 30 || fail "no error box within 30 s"
  watch_windows 1  # ticks fall due while the box is up
  ((watch_min == 2 && watch_max == 2)) && ok "the box is up" || fail "no box stayed up"
  local sent gone i status
  sent="$(now_rel)"
  "$xh" close "$TITLE" || fail "no main window to close"
  for ((i = 0; i < 100; i++)); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.02
  done
  gone="$(now_rel)"
  if kill -0 "$program_pid" 2>/dev/null; then
    fail "the program still runs $(minus "$gone" "$sent") s after its window was closed under a box"
    close_program
    return
  fi
  within "$(minus "$gone" "$sent")" 0 1.0 && ok "the program ended $(minus "$gone" "$sent") s after its window was closed" ||
    fail "the program ended only $(minus "$gone" "$sent") s after its window was closed"
  wait "$wrapper_pid"
  status=$?
  ((status == 0)) && ok "exit code 0" || fail "exit code $status"
  read_frames
  expect_startup
}

readonly OPENING="Otevírám COM1" NOT_OPENED="COM1 nelze otevøít"

# COM1 held by another program, or missing: the opening fails, quietly, and
# the log holds the two lines.
run_no_com1() {
  local com1=$1 log
  start_program "$com1"
  grep '^in_namespace.sh:' "$out/program.log"
  watch_windows 3
  shot window
  ((max_windows == 1)) && ok "no box" || fail "$max_windows top-level windows: a box appeared"
  log="$(log_text)"
  if [ "$log" = "$OPENING"$'\n'"$NOT_OPENED" ]; then
    ok "the log holds the two lines: $OPENING / $NOT_OPENED"
  else
    fail "the log holds: $(printf '%s' "$log" | tr '\n' '/')"
  fi
  close_program
  read_frames
  if [ "$com1" = second ]; then
    expect_first_copy_only
  elif (($(bytes_sent) == 0)); then
    ok "nothing written on the wire"
  else
    fail "the program wrote $(bytes_sent) bytes though COM1 was $com1"
  fi
  case "$com1" in
    exclusive) expect_after "exclusive mode: exclusive" "the holder's exclusive mode is still set" ;;
    lock-live) expect_after "lock file names: $(cat "$out/lock_owner" 2>/dev/null)" "the live lock file is left as it was" ;;
    second)
      expect_after "first copy: running" "the first copy still runs"
      expect_after "lock file names: $(cat "$out/lock_owner" 2>/dev/null)" "the first copy's lock file is left as it was" ;;
  esac
}

# The wire holds what a first copy of the program wrote and nothing else: one
# set-up string, then its requests, one every 2 s.
expect_first_copy_only() {
  local i n=${#F[@]}
  ((n >= 3)) || fail "the first copy wrote $n bursts, expected its set-up string and requests"
  expect_bytes 0 "$SETUP" "the first copy's set-up string, the only one"
  for ((i = 1; i < n; i++)); do
    [ "${B[i]}" = "$REQUEST" ] || fail "burst $i is no request of the first copy: ${B[i]}"
    ((i > 1)) && expect_gap "${T[i - 1]}" "${T[i]}" "$POLL_PERIOD" "request $i after request $((i - 1))"
  done
  return 0
}

# expect_after LINE WHAT: in_namespace.sh noted LINE after the program ended.
expect_after() {
  if grep -qxF "$1" "$out/after"; then
    ok "$2 ($1)"
  else
    fail "$2: expected \"$1\", found: $(tr '\n' '/' <"$out/after")"
  fi
}

# Closes a program that has polled: it started as it should, every request is
# the start request, 2 s apart, and no box came up meanwhile.
end_of_polling() {
  shot window
  close_program
  read_frames
  expect_startup
  expect_polls 1 $((${#F[@]} - 1))
  ((max_windows == 1)) && ok "no box" || fail "$max_windows top-level windows: a box appeared"
}

# A stale lock file on COM1: removed, and the program polls as ever, with a
# lock file of its own while it runs, gone once it has ended.
run_stale() {
  start_program lock-stale
  grep '^in_namespace.sh:' "$out/program.log"
  wait_frames 3 30 || fail "two requests did not come within 30 s"
  expect_holds "while it runs,"
  end_of_polling
  expect_after "lock file names: " "the lock file is gone after the program ended"
}

# expect_holds WHEN: the program's lock file names it on its first line (the
# PID in ten places, padded with blanks) and COM1 is in exclusive mode. The
# namespace's /run/lock is seen through the program's root.
expect_holds() {
  local lock="/proc/$program_pid/root/run/lock/LCK..ttyS0" mode
  if [ "$(head -n 1 "$lock" 2>/dev/null)" = "$(printf '%10d' "$program_pid")" ]; then
    ok "$1 the program's lock file is there and names it ($program_pid, in ten places)"
  else
    fail "$1 the program's lock file holds: $(tr '\n' '/' <"$lock" 2>&1)"
  fi
  mode="$(nsenter -t "$program_pid" -m -- "$PORT_HOLDER" query /dev/ttyS0 2>&1)"
  [ "$mode" = exclusive ] && ok "$1 COM1 is in exclusive mode" || fail "$1 COM1 is in $mode mode"
}

# The other direction: while the program holds COM1, a program that follows
# the conventions (QSerialPort) cannot open it, as root or as another user.
# The pty is made world read-writable first, and the same probe opens a free
# COM1 both ways, so that only the program's holds can refuse it.
run_ours_held() {
  local user_probe=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  local free
  free="$("$WITH_COM1" --sim "$sim" -- sh -c 'chmod 666 /dev/ttyS0; "$1" /dev/ttyS0; shift; "$@" /dev/ttyS0' \
    probe "$SERIAL_PROBE" "${user_probe[@]}" "$SERIAL_PROBE" 2>&1)"
  [ "$free" = $'opened\nopened' ] && ok "the probe opens a free COM1 as root and as nobody" ||
    fail "the probe on a free COM1: $(printf '%s' "$free" | tr '\n' '/')"

  start_program sim
  wait_frames 2 30 || fail "no request within 30 s"
  nsenter -t "$program_pid" -m -- chmod 666 /dev/ttyS0
  # As nobody first: a root opener that gets through may take the holds away.
  local as_root as_user
  as_user="$(nsenter -t "$program_pid" -m -- "${user_probe[@]}" "$SERIAL_PROBE" /dev/ttyS0 2>&1)"
  [[ "$as_user" == refused:* ]] && ok "as nobody the probe was $as_user" || fail "as nobody the probe: $as_user"
  expect_holds "after the probe as nobody,"
  # As root the probe is not stopped by the exclusive mode; only the lock file
  # keeps it off, and only while its lines name the program that the PID runs.
  as_root="$(nsenter -t "$program_pid" -m -- "$SERIAL_PROBE" /dev/ttyS0 2>&1)"
  [[ "$as_root" == refused:* ]] && ok "as root the probe was $as_root" || fail "as root the probe: $as_root"
  expect_holds "after the probe as root,"
  wait_frames 4 15 || fail "the polls did not go on"
  end_of_polling
}

case "$test" in
  schedule) run_schedule ;;
  pause:*) run_pause "${test#pause:}" ;;
  spins) run_spins ;;
  steps) run_steps ;;
  hangup) run_hangup ;;
  close_during_box) run_close_during_box ;;
  held | missing | plain | flock | exclusive | lock-live | second) run_no_com1 "$test" ;;
  lock-stale) run_stale ;;
  ours-held) run_ours_held ;;
  *) echo "scenario.sh: unknown test $test" >&2; exit 2 ;;
esac

show_frames
echo "pictures, wire record and program output: $out"
((failures == 0)) || exit 1
exit 0
