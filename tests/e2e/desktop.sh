# The program on the virtual X desktop: started with COM1 in its namespace,
# watched (windows on the screen, CPU time), clicked, typed into, pictured and
# closed. Sourced by scenario.sh; uses $program, $sim, $xh, $out, $here,
# $wire_file, $start_file, $pid_file.

readonly TITLE="Test ModBUS VEK523"
readonly WITH_COM1="$here/../sim/with_com1.sh"

wrapper_pid=""
program_pid=""
max_windows=0

# start_program COM1 [SIMULATOR OPTIONS...]: returns once the window is on the
# screen; exits 77 when COM1 cannot be made here.
start_program() {
  local com1=$1
  shift
  "$WITH_COM1" --sim "$sim" --wire-log "$wire_file" "$@" -- \
    bash "$here/in_namespace.sh" "$com1" "$start_file" "$pid_file" "$program" \
    >"$out/program.log" 2>&1 </dev/null &
  wrapper_pid=$!
  local i
  for ((i = 0; i < 60; i++)); do
    "$xh" wait "$TITLE" 1 && break
    kill -0 "$wrapper_pid" 2>/dev/null || break
  done
  if ! "$xh" wait "$TITLE" 0; then
    if kill -0 "$wrapper_pid" 2>/dev/null; then
      echo "FAIL: the window did not appear within 60 s"
      kill -TERM "$wrapper_pid"
      exit 1
    fi
    wait "$wrapper_pid"
    local status=$?
    cat "$out/program.log"
    ((status == 77)) && exit 77
    echo "FAIL: the program ended without a window (exit status $status)"
    exit 1
  fi
  program_pid="$(cat "$pid_file")"
  # The window maps before its first paint; a moment for that.
  sleep 0.3
}

windows() { "$xh" count; }

# Keeps the largest number of top-level windows seen so far.
note_windows() {
  local n
  n="$(windows)"
  ((n > max_windows)) && max_windows=$n
  return 0
}

# Counts the windows every 100 ms for SECONDS; sets watch_min and watch_max.
watch_windows() {
  local i n
  watch_min=99 watch_max=0
  for ((i = 0; i < $1 * 10; i++)); do
    n="$(windows)"
    ((n < watch_min)) && watch_min=$n
    ((n > watch_max)) && watch_max=$n
    ((n > max_windows)) && max_windows=$n
    sleep 0.1
  done
}

# Waits up to SECONDS until COUNT windows are on the screen.
wait_windows() {
  local count=$1 seconds=$2 i
  for ((i = 0; i < seconds * 20; i++)); do
    (("$(windows)" == count)) && return 0
    note_windows
    sleep 0.05
  done
  return 1
}

# The pause button: PanelRight sits on the client area's right edge, 360
# pixels wide; the button is at (319, 5) in it, 37 x 37. Prints the time of the
# click, in seconds after the program started.
click_pause() {
  local width
  width="$("$xh" size "$TITLE" | cut -d' ' -f1)"
  to_rel "$("$xh" click "$TITLE" $((width - 360 + 319 + 18)) $((5 + 18)))"
}

# Where a spin box (Addr, Reg1 or N) takes a click into its text, as "X Y"
# in the window's client area: the boxes are 40 x 22 at top 20, the arrow
# buttons take their right side.
spin_box_point() {
  local left width
  case "$1" in
    Addr) left=5 ;;
    Reg1) left=50 ;;
    N) left=95 ;;
  esac
  width="$("$xh" size "$TITLE" | cut -d' ' -f1)"
  echo "$((width - 360 + left + 12)) $((20 + 11))"
}

# Replaces the text of a spin box (Addr, Reg1 or N) by what is typed: a click
# into its text, Ctrl+A, then the characters (none: the box is emptied).
# Prints the time the last key went in, in seconds after the program started.
type_into() {
  local box=$1 text=$2
  # shellcheck disable=SC2046
  "$xh" click "$TITLE" $(spin_box_point "$box") >/dev/null
  if [ -n "$text" ]; then
    "$xh" keys "$TITLE" ctrl+a >/dev/null
    to_rel "$("$xh" type "$TITLE" "$text")"
  else
    to_rel "$("$xh" keys "$TITLE" ctrl+a BackSpace)"
  fi
}

shot() {  # NAME [WINDOW]
  "$xh" shot "${2:-$TITLE}" "$out/$1.png" || fail "no picture of ${2:-the window}"
}

# CPU time of the program's process so far, in seconds (user + system).
cpu_seconds() {
  local ticks
  ticks="$(sed 's/.*) //' "/proc/$program_pid/stat" | awk '{ print $12 + $13 }')"
  awk -v t="$ticks" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.3f", t / hz }'
}

program_alive() { kill -0 "$program_pid" 2>/dev/null; }

# Closes the window as its user would: WM_DELETE_WINDOW, as from a window
# manager's close button, which closes a box that is up with the window (see
# the close_during_box scenario). Tried up to five times. Sets exit_status and
# close_attempts; fails the test when the program does not end.
close_program() {
  local i
  exit_status=""
  for ((close_attempts = 1; close_attempts <= 5; close_attempts++)); do
    "$xh" close "$TITLE" >/dev/null 2>&1
    for ((i = 0; i < 40; i++)); do
      kill -0 "$wrapper_pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -0 "$wrapper_pid" 2>/dev/null || break
  done
  if kill -0 "$wrapper_pid" 2>/dev/null; then
    fail "closing the window did not end the program"
    kill -TERM "$wrapper_pid"
    wait "$wrapper_pid"
    return
  fi
  wait "$wrapper_pid"
  exit_status=$?
  if ((exit_status == 0)); then
    ok "the program ended with exit code 0 when its window was closed"
  else
    fail "the program ended with exit code $exit_status when its window was closed"
    cat "$out/program.log"
  fi
}

# The log pane's text as its user would copy it: a click into the pane, Ctrl+A,
# Ctrl+C, and what the clipboard then holds (the program must still run).
log_text() {
  "$xh" click "$TITLE" 100 100 >/dev/null
  "$xh" keys "$TITLE" ctrl+a ctrl+c >/dev/null
  "$xh" clipboard
}
