#!/usr/bin/env bash
# The menu tune on a desktop sound server, as a listener hears it: starts a PulseAudio daemon of
# its own (a null sink, nothing else), plays section 0 of the game's song in sound mode 2 on
# the synthesizer's device road (soundgen play, through SDL's pulse driver) at each server
# latency asked for (PULSE_LATENCY_MSEC), records the sink's monitor with parecord, and
# counts the gaps in the recording against the offline render of the same section
# (soundgen wav ... mode=2): silences of 10 ms or more that the render does not have, their
# total and the longest, and the recording's correlation with the render up to the first of them. Not a CI verdict:
# it needs pulseaudio and pulseaudio-utils (parecord) and python3.
#   tools/pulse_gaps.sh [bin folder (build/bin)] [seconds (20)] [latencies in ms (12 100 200 400 1000)]
# With GAME_DISPLAY set (an X display with a window manager, Xvfb with openbox say; xdotool), the
# real game plays instead: started on that display, taken to its menu with Escape, its menu
# tune (the same section and mode) recorded as it plays; its underruns are its own count, and
# its gaps are the recording's silences of 10 ms or more (the render's longest is printed).
# With LOAD=N, N busy loops at nice 0 run beside the player for each latency, and the player's
# main thread is reniced to 19 once the tune plays (the game's at its menu): a main thread
# that has lost its core while the mixing and the device's threads keep theirs. CPUS=list
# (taskset's form, 0,1 say) puts the player and the loops on those cores alone. The main
# thread's nice at the recording's end is printed beside the table.
set -u
cd "$(dirname "$0")/.." || exit 1
bin=$(realpath "${1:-build/bin}")
seconds=${2:-20}
shift 2 2>/dev/null || shift $#
latencies=${*:-12 100 200 400 1000}
for tool in pulseaudio pactl parecord python3; do
  command -v "$tool" >/dev/null || { echo "pulse_gaps: $tool is missing"; exit 1; }
done
[ -x "$bin/soundgen" ] && [ -d "$bin/assets" ] || { echo "pulse_gaps: no $bin/soundgen or $bin/assets"; exit 1; }

work=$(mktemp -d)
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
cleanup() {
  [ -f "$XDG_RUNTIME_DIR/pulse/pid" ] && kill "$(cat "$XDG_RUNTIME_DIR/pulse/pid")" 2>/dev/null
  [ -n "${KEEP:-}" ] && echo "kept $work" || rm -rf "$work"
}
loops=()
stop_load() {
  for p in "${loops[@]}"; do kill "$p" 2>/dev/null; done
  loops=()
}
start_load() {
  local i
  for ((i = 0; i < ${LOAD:-0}; i++)); do
    ${CPUS:+taskset -c "$CPUS"} nice -n 0 bash -c 'while :; do :; done' &
    loops+=($!)
  done
}
# The main thread of process $1 behind the loops.
lag_main() { [ "${LOAD:-0}" -gt 0 ] && [ -n "${RENICE-19}" ] && renice -n "${RENICE-19}" -p "$1" >/dev/null; }
say_nice() { [ "${LOAD:-0}" -gt 0 ] && echo "  (${1}: main thread nice $(ps -o ni= -p "$2" | tr -d ' ') at the end)" >&2; }
trap 'stop_load; cleanup' EXIT
pulseaudio --daemonize=yes --exit-idle-time=-1 -n --load=module-native-protocol-unix \
  --load="module-null-sink sink_name=gaps rate=44100 channels=2" --log-target=file:"$work/pulse.log" ||
  { echo "pulse_gaps: the daemon did not start"; exit 1; }
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink gaps

"$bin/soundgen" wav "$bin/assets" "$work" mode=2 sections=0 >/dev/null || { echo "pulse_gaps: no render"; exit 1; }

# The game's menu page id, from the enum as tools/longplay.sh reads it.
menu_page=$(sed -n '/^enum : int {/,/^ *PAGE_END,/p' marrowfest/mywindow.h | grep -oE '^ *PAGE_[A-Z0-9]+' |
  tr -d ' ' | grep -vx PAGE_END | grep -nx PAGE_MENU | cut -d: -f1)
# Plays the game at latency $1 for $2 seconds of menu tune into the recording $3; prints its
# underrun count.
play_game() {
  local log="$work/game$1.log" pid win=""
  (cd "$work" && DISPLAY=$GAME_DISPLAY SDL_AUDIODRIVER=pulseaudio PULSE_LATENCY_MSEC=$1 \
    exec ${CPUS:+taskset -c "$CPUS"} "$bin/marrowfest") >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 120); do
    win=$(DISPLAY=$GAME_DISPLAY xdotool search --pid "$pid" --onlyvisible 2>/dev/null | head -n 1)
    [ -n "$win" ] && break
    sleep 0.5
  done
  DISPLAY=$GAME_DISPLAY xdotool key --window "$win" Escape 2>/dev/null
  for _ in $(seq 60); do grep -qx "setpage $menu_page" "$log" && break; sleep 0.5; done
  lag_main "$pid"
  sleep 2
  parecord --device=gaps.monitor --raw --format=s16le --rate=44100 --channels=2 "$3" &
  local recorder=$!
  sleep "$2"
  say_nice "$1 ms" "$pid"
  kill "$recorder"
  wait "$recorder" 2>/dev/null
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null
  sed -n 's/^audio underruns: \([0-9]*\)$/\1/p' "$log" | tail -n 1
}
if [ -n "${GAME_DISPLAY:-}" ]; then
  command -v xdotool >/dev/null && [ -x "$bin/marrowfest" ] && [ -n "$menu_page" ] ||
    { echo "pulse_gaps: the game needs xdotool, $bin/marrowfest and marrowfest/mywindow.h"; exit 1; }
  echo "the real game's menu tune"
fi

printf '%-8s %10s %9s %6s %10s %10s %10s %11s\n' latency underruns recorded gaps "silent s" "longest s" "pull" \
  "correlation"
for ms in $latencies; do
  rec="$work/rec$ms.raw"
  start_load
  if [ -n "${GAME_DISPLAY:-}" ]; then
    underruns=$(play_game "$ms" "$seconds" "$rec")
    pull=""
  else
    parecord --device=gaps.monitor --raw --format=s16le --rate=44100 --channels=2 "$rec" &
    recorder=$!
    sleep 0.5
    SDL_AUDIODRIVER=pulseaudio PULSE_LATENCY_MSEC=$ms ${CPUS:+taskset -c "$CPUS"} "$bin/soundgen" play \
      "$bin/assets" "$seconds" mode=2 sections=0 >"$work/play$ms.log" &
    player=$!
    sleep 0.3
    lag_main "$player"
    sleep "$((seconds - 1))"
    say_nice "$ms ms" "$player"
    wait "$player"
    said=$(tail -n 1 "$work/play$ms.log")
    sleep 0.5
    kill "$recorder"
    wait "$recorder" 2>/dev/null
    underruns=$(sed -n 's/.*underruns \([0-9]*\).*/\1/p' <<<"$said")
    pull=$(sed -n 's/.*device pull \([0-9]*\).*/\1/p' <<<"$said")
  fi
  stop_load
  python3 - "$work/section0_mode2.wav" "$rec" "$ms" "${underruns:-?}" "${pull:-?}" "${GAME_DISPLAY:+game}" <<'EOF'
import array, sys, wave
render_path, rec_path, ms, underruns, pull, game = sys.argv[1:]
with wave.open(render_path) as w:
    render = array.array('h', w.readframes(w.getnframes()))
rec = array.array('h', open(rec_path, 'rb').read())
frames = lambda a: len(a) // 2
# The device truncates where the render rounds: a sample of 1 is as silent as 0.
silent = lambda a, i: abs(a[2 * i]) <= 1 and abs(a[2 * i + 1]) <= 1
GAP = 441  # 10 ms
def first_sound(a):
    i = 0
    while i < frames(a) and silent(a, i):
        i += 1
    return i
def last_sound(a, start):
    end = frames(a)
    while end > start and silent(a, end - 1):
        end -= 1
    return end
def silences(a, start, stop):
    runs, i = [], start
    while i < stop:
        j = i
        while j < stop and silent(a, j):
            j += 1
        if j > i:
            runs.append(j - i)
        i = j + 1
    return runs
if game:  # the recording starts within the tune: its own silences, against the render's longest
    r = first_sound(rec)
    long_runs = [n for n in silences(rec, r, last_sound(rec, r)) if n >= GAP]
    o = first_sound(render)
    own = max(silences(render, o, last_sound(render, o)) or [0])
    print('%-8s %10s %8.1fs %6d %10.3f %10.3f %10s %11s' % (ms + ' ms', underruns, (last_sound(rec, r) - r) / 44100.0,
          len(long_runs), sum(long_runs) / 44100.0, max(long_runs or [0]) / 44100.0, '-',
          'render %.0f ms' % (own * 1000.0 / 44100)))
    sys.exit(0)
# Each underrun puts a silence into the recording and delays all after it: walk both, taking
# the recording's silences that the render does not have at that place out as gaps.
r, o = first_sound(rec), first_sound(render)
end = frames(rec)
while end > r and silent(rec, end - 1):
    end -= 1  # the silence after the player stopped
gaps = gap_frames = longest = 0
n = sx = sy = sxx = syy = sxy = 0.0
n_first = None
while r < end and o < frames(render):
    if silent(rec, r):
        run = r
        while run < end and silent(rec, run):
            run += 1
        own = o
        while own < frames(render) and own - o < run - r and silent(render, own):
            own += 1
        inserted = (run - r) - (own - o)
        if inserted >= GAP:
            gaps += 1
            gap_frames += inserted
            longest = max(longest, inserted)
        if inserted > 0 and n_first is None:
            n_first = n  # the correlation is taken up to here
        r, o = run, own
        continue
    if n_first is not None:  # past a silence the render lacks, what follows may sit elsewhere
        r += 1
        o += 1
        continue
    x, y = rec[2 * r] + rec[2 * r + 1], render[2 * o] + render[2 * o + 1]
    n += 1
    sx += x; sy += y; sxx += x * x; syy += y * y; sxy += x * y
    r += 1
    o += 1
# The noise kinds draw from the mixing thread's own random numbers, so the two are alike, not
# equal, bit for bit: their correlation, up to the first silence the render lacks (a server
# that came late may have dropped samples there as well as delayed them).
den = ((n * sxx - sx * sx) * (n * syy - sy * sy)) ** 0.5
corr = (n * sxy - sx * sy) / den if den > 0 else 0.0
print('%-8s %10s %8.1fs %6d %10.3f %10.3f %10s %11.4f' % (ms + ' ms', underruns, (end - first_sound(rec)) / 44100.0,
      gaps, gap_frames / 44100.0, longest / 44100.0, pull, corr))
EOF
done
