#!/usr/bin/env bash
# Plays the real game through its window for a while, as a player would, and says whether
# the process lived: a new game, rooms walked with the arrow keys and the fire key until the
# game is lost, minutes on the GAME OVER page with its tune, then a new game in the same
# process, and so on until the time is up; then a close (SIGTERM, which the game takes as the
# window's close) and the exit it made. The pages are followed through the "setpage" lines
# the game prints, their ids read from marrowfest/mywindow.h. Run by hand, not by ./test.sh:
#   tools/longplay.sh DISPLAY [minutes (25)] [game (build/bin/marrowfest)] [minutes on GAME OVER (5)]
# DISPLAY is a running X display with a window manager (Xvfb with openbox, say); the
# environment goes through to the game (PULSE_SERVER, ASAN_OPTIONS, ...).
# The last line says "longplay: alive" or "longplay: died", and the line before it how many
# sanitizer reports the game printed; the exit status is 0 only when the game lived, quit with
# status 0 (or a sanitizer's status for its reports), wrote its settings and no sanitizer spoke.
set -u
cd "$(dirname "$0")/.." || exit 1
[ $# -ge 1 ] || { echo "usage: tools/longplay.sh DISPLAY [minutes] [game] [minutes on GAME OVER]"; exit 2; }
export DISPLAY=$1
minutes=${2:-25}
game=$(realpath "${3:-build/bin/marrowfest}")
overMinutes=${4:-5}
for tool in xdotool gdb; do
  command -v "$tool" >/dev/null || { echo "longplay: $tool is missing"; exit 2; }
done
[ -x "$game" ] || { echo "longplay: no game at $game"; exit 2; }

# Page ids in the enum's order, from PAGE_GAME = 1.
declare -A PAGE
id=0
while read -r name; do
  id=$((id + 1))
  PAGE[$name]=$id
done < <(sed -n '/^enum : int {/,/^ *PAGE_END,/p' marrowfest/mywindow.h | grep -oE '^ *PAGE_[A-Z0-9]+' |
  tr -d ' ' | grep -vx PAGE_END)
[ "${PAGE[PAGE_GAME]:-}" = 1 ] && [ -n "${PAGE[PAGE_GAMEOVER]:-}" ] || { echo "longplay: no page ids"; exit 2; }

work=$(mktemp -d)
export HOME="$work/home"
mkdir -p "$HOME"
log="$work/game.log"
ulimit -c unlimited
(cd "$work" && exec "$game") >"$log" 2>&1 &
pid=$!
cleanup() {
  kill -9 "$pid" 2>/dev/null
  [ -n "${KEEP:-}" ] && echo "longplay: kept $work" || rm -rf "$work"
}
trap cleanup EXIT

say() { echo "longplay: [$(printf '%6.1f' "$(elapsed_minutes)") min] $*"; }
start=$(date +%s)
elapsed_minutes() { awk -v s="$start" -v n="$(date +%s)" 'BEGIN { printf "%.1f", (n - s) / 60 }'; }
alive() { kill -0 "$pid" 2>/dev/null; }
page() { sed -n 's/^setpage \([0-9]*\)$/\1/p' "$log" | tail -n 1; }
rooms() { grep -c '^createMap:' "$log"; }

win=""
for _ in $(seq 120); do
  win=$(xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -n 1)
  [ -n "$win" ] && break
  alive || break
  sleep 0.5
done
[ -n "$win" ] || { say "no window"; tail -n 20 "$log"; echo "longplay: died"; exit 1; }
say "window $win, pid $pid"

key() { xdotool key --window "$win" "$@" 2>/dev/null; }
hold() {  # a key held for some quarter seconds, fire tapped now and then on the way
  xdotool keydown --window "$win" "$1" 2>/dev/null
  local n=$2
  while [ "$n" -gt 0 ]; do
    sleep 0.25
    [ $((RANDOM % 4)) = 0 ] && key space
    n=$((n - 1))
  done
  xdotool keyup --window "$win" "$1" 2>/dev/null
}

deadline=$((start + minutes * 60))
games=0 losses=0 overSince=0 lastPage="" samePageSince=$(date +%s) fromMenu=0
arrows=(Up Down Left Right)
while [ "$(date +%s)" -lt "$deadline" ] && alive; do
  p=$(page)
  now=$(date +%s)
  if [ "$p" != "$lastPage" ]; then
    lastPage=$p
    samePageSince=$now
    if [ "$p" = "${PAGE[PAGE_GAME]}" ] && [ $fromMenu = 1 ]; then
      fromMenu=0
      games=$((games + 1))
      say "game $games under way"
    fi
    if [ "$p" = "${PAGE[PAGE_GAMEOVER]}" ]; then
      losses=$((losses + 1))
      overSince=$now
      say "GAME OVER ($losses), $(rooms) rooms entered so far"
    fi
  fi
  case "$p" in
    "${PAGE[PAGE_MENU]}")
      fromMenu=1
      key 0; sleep 0.3; key 0; sleep 2
      ;;
    "${PAGE[PAGE_GAME]}")
      # A walk, then a while standing without firing, where a room's monsters come for him.
      hold "${arrows[RANDOM % 4]}" $((4 + RANDOM % 20))
      [ "$(rooms)" -gt 1 ] && sleep $((RANDOM % 8))
      ;;
    "${PAGE[PAGE_GAMEOVER]}")
      # The first loss stays the time asked; later ones a minute.
      stay=$((losses == 1 ? overMinutes * 60 : 60))
      if [ $((now - overSince)) -ge "$stay" ]; then key space; fi
      sleep 1
      ;;
    "") key Escape; sleep 1 ;;  # the tape loading
    *)
      # The story, the legend and the other pages between: fire once they have stood a while.
      if [ $((now - samePageSince)) -ge 20 ]; then key space; samePageSince=$now; fi
      sleep 1
      ;;
  esac
done

minutesLived=$(elapsed_minutes)
status=1 lived=no
if alive; then
  lived=yes
  say "alive after $minutesLived minutes: $games games, $losses losses, $(rooms) rooms entered; closing"
  kill -TERM "$pid"
  for _ in $(seq 60); do alive || break; sleep 0.5; done
  wait "$pid"
  code=$?
  settings=no
  [ -f "$HOME/Library/Preferences/Marrowfest.ini" ] && settings=yes
  say "exit status $code, settings written: $settings"
  # A sanitizer ends with a status of its own when it reported; the reports are counted below.
  [ "$settings" = yes ] && status=0
  [ "$code" -eq 0 ] || grep -qE 'ERROR: AddressSanitizer|WARNING: ThreadSanitizer|runtime error:|ERROR: LeakSanitizer' "$log" ||
    { status=1 lived=no; }
else
  wait "$pid"
  code=$?
  say "the game ended by itself after $minutesLived minutes, status $code ($games games, $losses losses)"
  core=$(ls "$work"/core* 2>/dev/null | head -n 1)
  if [ -n "$core" ]; then
    say "core dump: every thread's backtrace"
    gdb -batch -ex "thread apply all bt 12" "$game" "$core" 2>/dev/null | grep -E '^(Thread|#)' | head -n 200
  fi
fi
echo "longplay: the game's last lines:"
grep -vE '^(setpage|createMap:|spr:|kind=|monster color:|setup particles|new section:|looking for rune:)' "$log" | tail -n 8 |
  sed 's/^/  /'
reports=$(grep -cE 'ERROR: AddressSanitizer|WARNING: ThreadSanitizer|runtime error:|ERROR: LeakSanitizer|CHECK failed' "$log")
if [ "$reports" -gt 0 ]; then
  status=1
  echo "longplay: sanitizer reports: $reports; the first:"
  grep -m 1 -A 30 -E 'ERROR: AddressSanitizer|WARNING: ThreadSanitizer|runtime error:|ERROR: LeakSanitizer|CHECK failed' "$log" | sed 's/^/  /'
else
  echo "longplay: sanitizer reports: 0"
fi
[ "$lived" = yes ] && echo "longplay: alive" || echo "longplay: died"
exit $status
