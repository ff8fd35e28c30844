#!/usr/bin/env bash
# The game in a real X window (a virtual X server), played by real X input events: the pointer
# warped and the buttons and a key pressed through the X server's test extension, as a mouse and
# a keyboard would. From a fresh data folder: the closed book opened, two leaves turned to the first
# contents, the first level opened from its title, solved by dragging its characters in, and left
# with Escape back to the contents. Every point comes from the page's own report (--layout-out),
# read again whenever the book comes to rest.
#
#   x_window_run_test.sh BUILD_DIR
#
# Exit 77 (a skip) when the machine has no Xvfb or xdotool (./dev installs both).
set -euo pipefail

build=$1
game=$build/apps/quillhaven
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "no Xvfb or xdotool here"; exit 77; }
[ -x "$game" ] || { echo "FAIL: no game program at $game" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid='' game_pid=''
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  echo "--- the game's log:" >&2
  tail -40 "$work/game.log" >&2 || true
  echo "--- the last layout:" >&2
  cat "$work/layout.txt" >&2 || true
  exit 1
}

# A display number no other server here holds (ctest and other checkouts run side by side).
display=''
for n in $(seq 90 189); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
  xvfb_pid=''
done
[ -n "$display" ] || { cat "$work/xvfb.log" >&2; echo "FAIL: no X server would start" >&2; exit 1; }
export DISPLAY=$display
echo "X server on $DISPLAY"

# The window system's own video driver, not the headless one the other tests use.
# The X client libraries and the graphics driver keep a few allocations to the end of the process
# (the leak check would blame them on the game); the headless runs check the game's own.
# HOME is where the S key's pictures of the window go.
mkdir -p "$work/home"
HOME=$work/home SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$game" --data-dir "$work/data" --windowed --size 960x540 --layout-out "$work/layout.txt" >"$work/game.log" 2>&1 &
game_pid=$!

# Waits until the book rests on a page of KIND (the layout's "# page KIND N" line, or "closed").
wait_page() {
  local kind=$1
  for _ in $(seq 600); do
    kill -0 "$game_pid" 2>/dev/null || fail "the game stopped while waiting for the page $kind"
    if grep -q "^# page $kind\b" "$work/layout.txt" 2>/dev/null; then sleep 0.3; return 0; fi
    sleep 0.1
  done
  fail "the book never rested on a page $kind"
}
# A point of the page in whole window pixels, into X and Y (a point may come a moment after the
# page: the arrows show once the book is still).
at() {
  local xy=''
  for _ in $(seq 100); do
    xy=$(awk -v n="$1" '$1 == n { printf "%d %d", $2 + 0.5, $3 + 0.5; exit }' "$work/layout.txt")
    [ -n "$xy" ] && break
    sleep 0.1
  done
  [ -n "$xy" ] || fail "the page reports no point $1"
  read -r X Y <<<"$xy"
}
window=''
click() {
  at "$1"
  xdotool mousemove --window "$window" "$X" "$Y"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.15
  xdotool mouseup 1
  sleep 0.3
}
drag() {
  at "$1"
  local fx=$X fy=$Y
  at "$2"
  local tx=$X ty=$Y
  xdotool mousemove --window "$window" "$fx" "$fy"
  sleep 0.3
  xdotool mousedown 1
  sleep 0.3
  for k in 1 2 3 4 5 6; do
    xdotool mousemove --window "$window" $((fx + (tx - fx) * k / 6)) $((fy + (ty - fy) * k / 6))
    sleep 0.1
  done
  sleep 0.3
  xdotool mouseup 1
  sleep 0.6
}

wait_page closed
for _ in $(seq 50); do
  window=$(xdotool search --pid "$game_pid" 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the game has no X window"
grep "drawing with the" "$work/game.log" || true

click book.closed
wait_page Title
click arrow.right
wait_page Settings
click arrow.right
wait_page Index
click level.Demo_FirstLove
wait_page Level
# A drop shows as the character's point in the layout; a busy machine may take its time.
place() {  # character, frame, anchor
  drag "tool.$1" "frame$2.anchor$3"
  for _ in $(seq 100); do
    grep -q "^actor$2.$1 " "$work/layout.txt" && return 0
    sleep 0.1
  done
  fail "$1 dragged into frame $2 never stood there"
}
place Romeo 0 0
place Romeo 1 0
place Juliet 1 1
for _ in $(seq 100); do
  grep -q "Demo_FirstLove: goals reached: main" "$work/game.log" && break
  sleep 0.1
done
grep -q "Demo_FirstLove: goals reached: main" "$work/game.log" || fail "the dragged story did not reach the level's goal"

# Keys go to the window holding the keyboard's focus. S has the game save a picture of its window
# (kept in the build folder as x_window/NAME.png, to be looked at).
xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
mkdir -p "$build/x_window"
picture() {
  rm -f "$work"/home/quillhaven_*.png
  xdotool key s
  for _ in $(seq 100); do
    local shots=("$work"/home/quillhaven_*.png)
    if [ -s "${shots[0]}" ]; then
      sleep 0.5
      mv "${shots[0]}" "$build/x_window/$1.png"
      return 0
    fi
    sleep 0.1
  done
  fail "the S key saved no picture of the window"
}
picture level_solved
xdotool key Escape
wait_page Index
at check.Demo_FirstLove
picture contents

# The window system asks the game to end; it closes its book and writes its closing line.
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=''
[ "$status" -eq 0 ] || fail "the game ended with $status"
grep -q "quitting..." "$work/game.log" || fail "the game did not close down"
grep -q "Demo_FirstLove:main:Solitude,Marriage|Romeo,0,0|Romeo,1,0|Juliet,1,1" "$work/data/prefs/SaveGame" ||
  fail "the solution is not in the progress: $(cat "$work/data/prefs/SaveGame")"
grep -q "last_level:Demo_FirstLove" "$work/data/prefs/SaveGame" || fail "the progress forgot the level last opened"
if grep -E "error:|ERROR|runtime error" "$work/game.log"; then fail "the game logged errors"; fi
grep "frames (" "$work/game.log"
echo "PASS: opened, solved and left the first level through real X input"
