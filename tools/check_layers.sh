#!/usr/bin/env bash
# Layer rules, checked on every #include line:
# - only platform/ includes SDL, OpenGL or OpenAL (the synthesizer's audio device is the
#   one exception);
# - platform/ includes only platform/; zindle/ includes neither duzozarer/ nor marrowfest/;
# - duzozarer/ includes no view-framework or widget header;
# - marrowfest/ uses the toolkit, the settings and file-kind files of zindle/ux and the
#   sound engine, but no view framework, widget or sound-bank engine.
cd "$(dirname "$0")/.."
status=0

report() {  # report <title> <matches>
  if [ -n "$2" ]; then echo "$1"; echo "$2"; status=1; fi
}

includes() {  # includes <folders...>: every project #include line below them
  grep -rnE '^\s*#\s*include\s*[<"]' --include='*.cpp' --include='*.h' --include='*.inc' "$@" 2>/dev/null
}

# Headers of the view framework (core/, with its drawing helpers and alignment constants),
# the widgets and the sound-bank engine. The settings,
# file-kind and colour-tag files of zindle/ux are toolkit files and stay usable.
UI='[<"]zindle/(core/|ux/|sound/)'
UI_OR_HELPERS='[<"]zindle/(core/|ux/|sound/|helpers\.h|defines\.h)'
UI_ALLOWED='[<"]zindle/ux/(ini|files|colorlumo)\.h'

report "Platform headers included outside platform/:" "$(
  grep -rnE '#include\s*[<"](SDL|GL/|AL/|al\.h|alc\.h|SDL2/)' --include='*.cpp' --include='*.h' \
    zindle duzozarer marrowfest tests bench fuzz tools 2>/dev/null | grep -v '^duzozarer/synth/audiodevice\.')"

report "platform/ includes a higher layer:" "$(includes platform | grep -E '[<"](zindle|duzozarer|marrowfest)/')"

report "zindle/ includes the sound engine or the game:" "$(includes zindle | grep -E '[<"](duzozarer|marrowfest)/')"

# The vector-shape entity reads the shape list: the one toolkit-to-widget include allowed.
report "a toolkit file includes a widget:" "$(includes zindle --exclude-dir=ux --exclude-dir=core --exclude-dir=sound \
  | grep -E "$UI" | grep -vE "$UI_ALLOWED" | grep -v '^zindle/zn1entity\.cpp:.*zindle/ux/vector2dlist\.h')"

report "duzozarer/ includes the view framework or a widget:" "$(includes duzozarer | grep -E "$UI_OR_HELPERS" | grep -vE "$UI_ALLOWED")"
report "duzozarer/ includes the game:" "$(includes duzozarer | grep -E '[<"]marrowfest/')"

report "marrowfest/ includes the view framework, a widget or the sound-bank engine:" "$(
  includes marrowfest | grep -E "$UI_OR_HELPERS" | grep -vE '[<"]zindle/ux/(ini|files)\.h')"

[ $status -eq 0 ] && echo "layers: ok"
exit $status
