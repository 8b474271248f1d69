#!/usr/bin/env bash
# What the linker cannot see. The layers are static libraries that link only the layers
# below them (CMakeLists.txt), so a call that points up fails to link; two rules are left:
# - only platform/ includes SDL, OpenGL or OpenAL (the synthesizer's audio device is the
#   one exception);
# - a header-only header (no .cpp beside it: constants, inline code, plain types) is never
#   included from a layer below its own.
cd "$(dirname "$0")/.."
status=0

report() {  # report <title> <matches>
  if [ -n "$2" ]; then echo "$1"; echo "$2"; status=1; fi
}

report "Platform headers included outside platform/:" "$(
  grep -rnE '#include\s*[<"](SDL|GL/|AL/|al\.h|alc\.h|SDL2/)' --include='*.cpp' --include='*.h' \
    zindle duzozarer marrowfest tests bench fuzz tools 2>/dev/null | grep -v '^duzozarer/synth/audiodevice\.')"

# The library a file belongs to, as CMakeLists.txt lists them (the ux models go with the
# toolkit); nothing for tests, fuzz targets and benchmarks, which may use every layer.
layer() {
  case "$1" in
    platform/*) echo mojo ;;
    zindle/sound/*) echo zindle_sound ;;
    zindle/core/* | zindle/helpers* | zindle/defines.h) echo zindle_core ;;
    zindle/ux/ini.* | zindle/ux/files.* | zindle/ux/colorlumo.* | zindle/ux/vector2d.* | zindle/ux/vector2dshapes.*) echo zindle ;;
    zindle/ux/*) echo zindle_ux ;;
    zindle/*) echo zindle ;;
    duzozarer/*) echo duzozarer ;;
    marrowfest/* | tools/*) echo game ;;
  esac
}
uses() {  # uses <layer>: the layers it may include
  case "$1" in
    mojo) echo "mojo" ;;
    zindle | zindle_core | zindle_sound | duzozarer) echo "$1 mojo" ;;
    zindle_ux) echo "zindle_ux zindle_core zindle_sound zindle mojo" ;;
    game) echo "game duzozarer zindle mojo" ;;
  esac
}

# Header-only headers: only their include lines are walked.
header_only=$(find platform zindle duzozarer marrowfest -name '*.h' | while read -r h; do
  [ -e "${h%.h}.cpp" ] || echo "#include \"$h\""; done)
up=$(grep -rnoF --include='*.cpp' --include='*.h' --include='*.inc' "$header_only" \
    platform zindle duzozarer marrowfest tools 2>/dev/null |
  while IFS=: read -r file line inc; do
    header=${inc#*\"}; header=${header%\"}
    from=$(layer "$file"); to=$(layer "$header")
    [ -n "$from" ] && [ -n "$to" ] || continue
    case " $(uses "$from") " in *" $to "*) ;; *) echo "$file:$line: $header ($from may not use $to)" ;; esac
  done)
report "A header-only header included from a layer below it:" "$up"

[ $status -eq 0 ] && echo "layers: ok"
exit $status
