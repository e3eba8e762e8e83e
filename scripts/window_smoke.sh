#!/usr/bin/env bash
# The real game window, once, as a player meets it: starts the game on a virtual X display (no
# screen or sound card needed), clicks Play and level 1, waits for the level, closes the window
# and checks that the game exits with 0 (in the sanitizer build also: without a leak).
#   usage: scripts/window_smoke.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
game="$build/brakel-vs-tovin"
close_window="$build/tests/close-window"
work="$(mktemp -d)"
xvfb_pid="" game_pid=""
cleanup() {
  [ -z "$game_pid" ] || kill -KILL "$game_pid" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "window smoke test: $*" >&2
  echo "--- the game printed:" >&2
  cat "$work/game.log" >&2 || true
  exit 1
}

# Xvfb picks a free display and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "window smoke test: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# No session bus, as on a bare CI machine: SDL's attempt to reach one fails, and what the D-Bus
# library loses on the way is excused by name in engine/leak_suppressions.cpp, while a leak of the
# game's own still fails the sanitizer build.
unset DBUS_SESSION_BUS_ADDRESS

# The game as a player starts it: the X video driver, whatever sound there is (none here). The
# sanitizer build draws with SDL's software renderer: the only OpenGL driver under Xvfb, Mesa's,
# leaves a few allocations behind when SDL closes the display and it is unloaded, and the leak
# check is there to judge the game's own memory.
renderer=()
grep -q '^BVT_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" && renderer=(SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0)
env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=x11 "${renderer[@]}" "$game" --data-dir "$work/data" >"$work/game.log" 2>&1 &
game_pid=$!

# Whether the game printed `pattern` at least `count` times within `seconds`.
printed() {
  local pattern="$1" count="$2" seconds="$3"
  for _ in $(seq $((seconds * 10))); do
    [ "$(grep -c -- "$pattern" "$work/game.log" || true)" -ge "$count" ] && return 0
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended early"
    sleep 0.1
  done
  return 1
}
# A click at content point (x, y): the 1024 x 768 content area sits at scale 1 in the middle
# of the 1366 x 768 window, 171 pixels from its left edge.
click() { xdotool mousemove --window "$window" $((171 + $1)) "$2" click 1; }

window="$(timeout 30 xdotool search --sync --onlyvisible --name '^Brakel vs Tovin$' | head -n1)" ||
  fail "no window after 30 s"
printed '^showAd' 2 30 || fail "no title screen after 30 s"
# The Play button drops into place 0.6 s of game time after the title is built, and the level
# grid opens 0.4 s after Play; a slow (sanitizer) build may lag behind the clock, so a click
# that came too early is made again.
for attempt in 1 2 3 4 5; do
  sleep 2
  click 512 410  # Play (on the open grid this is a locked level, which does nothing)
  sleep 1.5
  click 62 174   # level 1, through the intro splash (3 s)
  printed '^going to level' 1 3 && break
  [ "$attempt" -lt 5 ] || fail "level 1 was not chosen after 5 tries"
done
printed '^initAds' 3 30 || fail "level 1 did not start within 30 s"  # the level's build prints it
sleep 1

"$close_window" "$window" || fail "the window could not be asked to close"
for _ in $(seq 300); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end within 30 s of the close"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with $status"
echo "window smoke test: passed ($(basename "$build"))"
