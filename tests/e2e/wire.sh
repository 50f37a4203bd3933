# What the program wrote on the line, as the simulator's wire record holds it
# ("<epoch seconds> RX|TX HH", one byte a line), and the checks on it.
# Sourced by scenario.sh; uses $wire_file, $start_file.

readonly SETUP="2A 2A 2A 2A 2A 35 30 2C 30 2C 30 2C 30 2C"
readonly REQUEST="0F 04 00 10 00 40 F1 11"  # address 15, registers 16 to 79

# Times are seconds after the program started. The 500 ms timer is a precise
# one: a tick never comes early, and on this machine (bench/tick_spread.sh,
# also under AddressSanitizer with the suite running in parallel) it came at
# most about 10 ms late. A tick that comes late is followed by one on
# schedule, so a gap shrinks as much as the one before it grew. The bounds
# allow 100 ms either way for a loaded machine; the first tick waits for
# the window, whose start-up a loaded machine stretches most.
readonly SETUP_AFTER_START="0.99 3.0"  # the second tick after the program started
readonly FIRST_AFTER_SETUP="0.9 1.1"   # two ticks
readonly POLL_PERIOD="1.9 2.1"         # four ticks
readonly AFTER_RELEASE="0.5 1.1"       # a click half a tick off the ticks, then the second tick

failures=0
ok() { echo "ok: $*"; }
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# a <= v <= b, in decimals.
within() { awk -v v="$1" -v a="$2" -v b="$3" 'BEGIN { exit !(v >= a && v <= b) }'; }
before() { awk -v v="$1" -v b="$2" 'BEGIN { exit !(v < b) }'; }
minus() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a - b }'; }

# Seconds since the program started.
now_rel() { awk -v now="$(date +%s.%N)" -v start="$(cat "$start_file")" 'BEGIN { printf "%.3f", now - start }'; }
to_rel() { awk -v t="$1" -v start="$(cat "$start_file")" 'BEGIN { printf "%.3f", t - start }'; }
sleep_until() {
  local left
  left="$(minus "$1" "$(now_rel)")"
  within "$left" 0 60 && sleep "$left"
  return 0
}

# The program's writes, one burst of bytes a line ("<time> HH HH ..."): bytes
# closer than 150 ms belong to one burst. The request goes out a byte a write,
# each write waited for, so its eight bytes come within a few milliseconds.
frames() {
  awk -v start="$(cat "$start_file")" -v gap=0.15 '
    $2 == "RX" {
      if (line != "" && $1 - last > gap) { print line; line = "" }
      if (line == "") line = sprintf("%.3f", $1 - start)
      line = line " " $3
      last = $1
    }
    END { if (line != "") print line }' "$wire_file" 2>/dev/null
}
bytes_sent() { awk '$2 == "RX" { n++ } END { print n + 0 }' "$wire_file" 2>/dev/null; }
bytes_answered() { awk '$2 == "TX" { n++ } END { print n + 0 }' "$wire_file" 2>/dev/null; }

# F: the bursts; T[i], B[i]: time and bytes of burst i.
F=() T=() B=()
read_frames() {
  mapfile -t F < <(frames)
  T=() B=()
  local f
  for f in "${F[@]}"; do
    T+=("${f%% *}")
    B+=("${f#* }")
  done
}

# Waits until the program has written N bursts (the last one complete);
# false after SECONDS. Counts the top-level windows meanwhile (desktop.sh).
wait_frames() {
  local n=$1 seconds=$2 i
  for ((i = 0; i < seconds * 10; i++)); do
    note_windows
    read_frames
    if ((${#F[@]} >= n)); then
      sleep 0.1
      read_frames
      return 0
    fi
    sleep 0.1
  done
  return 1
}

expect_bytes() {  # INDEX BYTES WHAT
  if [ "${B[$1]:-}" = "$2" ]; then
    ok "$3: $2"
  else
    fail "$3: expected $2, the program wrote ${B[$1]:-nothing}"
  fi
}

expect_gap() {  # FROM_TIME TO_TIME "MIN MAX" WHAT
  local gap
  gap="$(minus "$2" "$1")"
  # shellcheck disable=SC2086
  if within "$gap" $3; then
    ok "$4: ${gap} s"
  else
    fail "$4: ${gap} s, expected between ${3/ / and } s"
  fi
}

# The start-up: the set-up string at the second tick, the first request at the fourth.
expect_startup() {
  if ((${#F[@]} < 2)); then
    fail "the program wrote ${#F[@]} bursts, expected the set-up string and a request"
    return
  fi
  expect_bytes 0 "$SETUP" "converter set-up string"
  expect_gap 0 "${T[0]}" "$SETUP_AFTER_START" "set-up string after the program started"
  expect_bytes 1 "$REQUEST" "first request"
  expect_gap "${T[0]}" "${T[1]}" "$FIRST_AFTER_SETUP" "first request after the set-up string"
}

# Bursts FIRST..LAST are requests with the start values, one every 2 s.
expect_polls() {
  local first=$1 last=$2 i
  for ((i = first; i <= last; i++)); do
    expect_bytes "$i" "$REQUEST" "request $i"
    ((i > first)) && expect_gap "${T[i - 1]}" "${T[i]}" "$POLL_PERIOD" "request $i after request $((i - 1))"
  done
  return 0
}

show_frames() {
  echo "the program's writes (seconds after it started, bytes):"
  local f
  for f in "${F[@]}"; do
    echo "  $f"
  done
  echo "bytes written: $(bytes_sent), bytes answered: $(bytes_answered)"
}
