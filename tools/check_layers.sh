#!/usr/bin/env bash
# What the linker cannot see (docs/ARCHITECTURE.md, "Layers"). The layers (layers.txt) are
# static libraries that link only the layers below them (CMakeLists.txt builds them from the
# same list), so a call that points up fails to link; but a header of a higher layer
# included below it compiles and may link whenever it only declares (types, constants, sizes,
# inline code). Every file is in a layer, and these rules are left:
# - only platform/ includes SDL, OpenGL or OpenAL (the synthesizer's audio device is the
#   one exception), and only platform/ includes the image, font and sound libraries it is the
#   layer over (libpng, libjpeg, zlib, FreeType, libvorbisfile, stb), which the tests may use
#   for their fixtures;
# - a layer's header is never included from a layer below its own, whatever it declares;
# - the toolkit (zindle/) draws its role colours (zindle/core/colorroles.h: the accent, hover,
#   face and text) through UXRoles(), never by the colour's name; a line that means the colour
#   itself (a grid, a colour list's entry, a designer colour) says so with "// itself, not a role".
cd "$(dirname "$0")/.." || exit 1
status=0

report() {  # report <title> <matches>
  if [ -n "$2" ]; then echo "$1"; echo "$2"; status=1; fi
}

sources=(--include='*.cpp' --include='*.h' --include='*.hpp' --include='*.inc' --include='*.c' --include='*.cc')
report "Platform headers included outside platform/ (docs/ARCHITECTURE.md, \"Layers\"):" "$(
  grep -rnE '#include\s*[<"](SDL|GL/|AL/|al\.h|alc\.h|SDL2/)' "${sources[@]}" \
    zindle duzozarer marrowfest tests bench fuzz tools 2>/dev/null | grep -v '^duzozarer/synth/audiodevice\.')"
report "Image, font or sound library headers included outside platform/ (docs/ARCHITECTURE.md, \"Layers\"):" "$(
  grep -rnE '#include\s*[<"](png\.h|pngconf\.h|jpeglib\.h|jerror\.h|zlib\.h|ft2build\.h|freetype/|FT_|vorbis/|ogg/|stb_)' \
    "${sources[@]}" zindle duzozarer marrowfest tools 2>/dev/null)"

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

report "Files in no layer of layers.txt (docs/ARCHITECTURE.md, \"Layers\"):" "$(
  find platform zindle duzozarer marrowfest -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' -o -name '*.inc' |
    sort | while read -r f; do layer "$f"; [ -n "$REPLY" ] || echo "$f"; done)"
report "Layers in layers.txt that no layer line names:" "$(
  for l in "${pattern_layers[@]}"; do [ -n "${layer_uses[$l]}" ] || echo "$l"; done | sort -u)"

# Every header of a layer: an include of one from a layer it may not use is refused, whether
# or not a .cpp stands beside it (a header that only declares links without its .cpp).
headers=$(find platform zindle duzozarer marrowfest \( -name '*.h' -o -name '*.hpp' -o -name '*.inc' \) |
  while read -r h; do echo "#include \"$h\""; done)
up=$(grep -rnoF "${sources[@]}" "$headers" platform zindle duzozarer marrowfest tools 2>/dev/null |
  while IFS=: read -r file line inc; do
    header=${inc#*\"}; header=${header%\"}
    layer "$file"; from=$REPLY; layer "$header"; to=$REPLY
    [ -n "$from" ] && [ -n "$to" ] || continue
    case " ${layer_uses[$from]} " in *" $to "*) ;; *) echo "$file:$line: $header ($from may not use $to)" ;; esac
  done)
report "A layer's header included from a layer below it (docs/ARCHITECTURE.md, \"Layers\"):" "$up"

# The named colours the roles hold (colorroles.h's defaults), read from the table itself.
role_names=$(sed -n '/static const UXColorRoles roles/,/};/s/.*= mojo::Color::\([A-Za-z0-9_]*\),.*/\1/p' \
  zindle/core/colorroles.h | sort -u | paste -sd'|')
report "A role colour drawn by its name in zindle/ (draw UXRoles().<role>; docs/ARCHITECTURE.md, \"Colours by role\"):" "$(
  [ -n "$role_names" ] && grep -rnE --include='*.cpp' --include='*.h' "Color::($role_names)([^A-Za-z0-9_]|\$)" zindle |
    grep -v '^zindle/core/colorroles\.h:' | grep -vF '// itself, not a role')"

[ $status -eq 0 ] && echo "layers: ok"
exit $status
