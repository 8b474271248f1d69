#!/usr/bin/env bash
# What the linker cannot see. The layers (layers.txt) are static libraries that link only
# the layers below them (CMakeLists.txt builds them from the same list), so a call that
# points up fails to link; every file is in a layer, and two rules are left:
# - only platform/ includes SDL, OpenGL or OpenAL (the synthesizer's audio device is the
#   one exception);
# - a header-only header (no .cpp beside it: constants, inline code, plain types) is never
#   included from a layer below its own;
# - the toolkit (zindle/) draws its role colours (zindle/core/colorroles.h: the accent, hover,
#   face and text) through UXRoles(), never by the colour's name; a line that means the colour
#   itself (a grid, a colour list's entry, a designer colour) says so with "// itself, not a role".
cd "$(dirname "$0")/.." || exit 1
status=0

report() {  # report <title> <matches>
  if [ -n "$2" ]; then echo "$1"; echo "$2"; status=1; fi
}

report "Platform headers included outside platform/:" "$(
  grep -rnE '#include\s*[<"](SDL|GL/|AL/|al\.h|alc\.h|SDL2/)' --include='*.cpp' --include='*.h' \
    zindle duzozarer marrowfest tests bench fuzz tools 2>/dev/null | grep -v '^duzozarer/synth/audiodevice\.')"

# The layers and their files, from layers.txt (which CMakeLists.txt reads too); nothing for
# tests, fuzz targets and benchmarks, which may use every layer.
patterns=(); pattern_layers=(); declare -A layer_uses
while read -r first rest; do
  [ -n "$first" ] || continue
  if [ "$first" = layer ]; then
    read -r name uses <<< "$rest"
    layer_uses[$name]="$name $uses"
  else
    patterns+=("$first"); pattern_layers+=("$rest")
  fi
done < <(sed 's/#.*//' layers.txt)
layer() {  # layer <path>: sets REPLY to the layer of the first pattern that matches it
  local i
  REPLY=
  for i in "${!patterns[@]}"; do
    # shellcheck disable=SC2254  # the pattern is a glob on purpose
    case "$1" in ${patterns[$i]}) REPLY=${pattern_layers[$i]}; return ;; esac
  done
}

report "Files in no layer of layers.txt:" "$(
  find platform zindle duzozarer marrowfest -name '*.h' -o -name '*.cpp' -o -name '*.c' -o -name '*.inc' |
    sort | while read -r f; do layer "$f"; [ -n "$REPLY" ] || echo "$f"; done)"
report "Layers in layers.txt that no layer line names:" "$(
  for l in "${pattern_layers[@]}"; do [ -n "${layer_uses[$l]}" ] || echo "$l"; done | sort -u)"

# Header-only headers: only their include lines are walked.
header_only=$(find platform zindle duzozarer marrowfest -name '*.h' | while read -r h; do
  [ -e "${h%.h}.cpp" ] || echo "#include \"$h\""; done)
up=$(grep -rnoF --include='*.cpp' --include='*.h' --include='*.inc' "$header_only" \
    platform zindle duzozarer marrowfest tools 2>/dev/null |
  while IFS=: read -r file line inc; do
    header=${inc#*\"}; header=${header%\"}
    layer "$file"; from=$REPLY; layer "$header"; to=$REPLY
    [ -n "$from" ] && [ -n "$to" ] || continue
    case " ${layer_uses[$from]} " in *" $to "*) ;; *) echo "$file:$line: $header ($from may not use $to)" ;; esac
  done)
report "A header-only header included from a layer below it:" "$up"

# The named colours the roles hold (colorroles.h's defaults), read from the table itself.
role_names=$(sed -n '/static const UXColorRoles roles/,/};/s/.*= mojo::Color::\([A-Za-z0-9_]*\),.*/\1/p' \
  zindle/core/colorroles.h | sort -u | paste -sd'|')
report "A role colour drawn by its name in zindle/ (draw UXRoles().<role>):" "$(
  [ -n "$role_names" ] && grep -rnE --include='*.cpp' --include='*.h' "Color::($role_names)([^A-Za-z0-9_]|\$)" zindle |
    grep -v '^zindle/core/colorroles\.h:' | grep -vF '// itself, not a role')"

[ $status -eq 0 ] && echo "layers: ok"
exit $status
