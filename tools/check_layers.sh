#!/usr/bin/env bash
# tools/check_layers.sh [BUILD [TARGET...]]: what the linker cannot see (docs/ARCHITECTURE.md, "Layers").
# The layers (layers.txt) are static libraries that link only the layers below them
# (CMakeLists.txt builds them from the same list), so a call that points up fails to link; but
# a header of a higher layer read below it compiles and may link whenever it only declares
# (types, constants, sizes, inline code). The headers are taken from what the compiler read
# for each object of BUILD (default build/) whose source is in a layer, or of those the
# TARGETs are made of: Ninja's record of them (`ninja -t deps`), else the object's .d file.
# ./test.sh runs it after each build it makes of the layers' sources (g++ with NDEBUG, clang
# with asserts and the sanitizers, g++ with the thread sanitizer), as a file may read another
# header under one compiler or one build type only (`#ifndef NDEBUG`, `#ifdef __clang__`). Whatever the spelling (a path of its own,
# "../", a macro) or the chain that reached it, a header read there is refused when it is
# - of a layer above the object's own (a layer reads only the layers it may use);
# - in no layer (tests/support/, a new top folder, the build's own files);
# - a library's header (SDL, OpenGL, OpenAL, libpng, libjpeg, zlib, FreeType, libvorbisfile,
#   stb: the `library` lines of layers.txt) read outside platform/, but where a `reads` line
#   allows it (the synthesizer's audio device opens SDL's audio device itself). Tests may,
#   for their fixtures.
# What needs no build: every file of platform/, zindle/, duzozarer/, marrowfest/ is in a
# layer; and the toolkit (zindle/) draws its role colours (zindle/core/colorroles.h: the
# accent, hover, face and text) through UXRoles(), never by the colour's name; a line that
# means the colour itself (a grid, a colour list's entry, a designer colour) says so with
# "// itself, not a role".
cd "$(dirname "$0")/.." || exit 1
build=${1:-build}
targets=("${@:2}")
status=0

report() {  # report <title> <matches>
  if [ -n "$2" ]; then echo "$1"; echo "$2"; status=1; fi
}

# shellcheck source=tools/layers.sh
. tools/layers.sh

report "Files in no layer of layers.txt (docs/ARCHITECTURE.md, \"Layers\"):" "$(
  find platform zindle duzozarer marrowfest -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.c' -o -name '*.inc' |
    sort | while read -r f; do layer "$f"; [ -n "$REPLY" ] || echo "$f"; done)"
report "Layers in layers.txt that no layer line names:" "$(
  for l in "${pattern_layers[@]}"; do [ -n "${layer_uses[$l]}" ] || echo "$l"; done | sort -u)"

# The headers each object read, as "<object> <header>" lines, the source first; paths as the
# compiler gave them, from the build folder.
checked_objects "$build" "${targets[@]}"
read_deps() {
  if [ -f "$build/.ninja_deps" ]; then
    cut -d' ' -f1 <<< "$objects" | (cd "$build" && xargs ninja -t deps) |
      awk '/^[^ ].*: #deps/ { object = $1; sub(/:$/, "", object); next } /^    / { print object " " $1 }'
  else
    cut -d' ' -f1 <<< "$objects" | while read -r o; do
      [ -f "$build/$o.d" ] && sed 's/\\$//' "$build/$o.d" | tr -s ' \t' '\n\n' | sed '1d;/^$/d' | sed "s|^|$o |"
    done
  fi
}
deps=$(read_deps)
report "Objects whose headers the build did not record, so not checked (build $build again):" "$(
  cut -d' ' -f1 <<< "$objects" | sort -u | comm -23 - <(cut -d' ' -f1 <<< "$deps" | sort -u))"

# Each path as the file it is (links followed, "../" gone), from the top of the tree when it
# is in it.
root=$(pwd -P)
real=$(cut -d' ' -f2- <<< "$deps" | sort -u)
paths=$(paste -d' ' <(cat <<< "$real") <(cd "$build" && realpath -m -- $real))

verdicts=$(awk -v root="$root/" '
  FILENAME == ARGV[1] {
    if ($1 == "pattern") { npat++; pre[npat] = $2; play[npat] = $3 }
    else if ($1 == "uses") { for (i = 2; i <= NF; i++) uses[$2 " " $i] = 1 }
    else if ($1 == "library") { nlib++; lre[nlib] = $3; lname[nlib] = $2 }
    else if ($1 == "reads") { nrd++; rre[nrd] = $2; for (i = 3; i <= NF; i++) rlib[nrd " " $i] = 1 }
    next
  }
  FILENAME == ARGV[2] { real[$1] = $2; next }
  FILENAME == ARGV[3] { source[$1] = $2; next }
  function layer_of(path,   i) { for (i = 1; i <= npat; i++) if (path ~ pre[i]) return play[i]; return "" }
  function library_of(path,   i) { for (i = 1; i <= nlib; i++) if (path ~ lre[i]) return lname[i]; return "" }
  function may_read(file, lib,   i) {
    for (i = 1; i <= nrd; i++) if (file ~ rre[i] && ((i " " lib) in rlib)) return 1
    return 0
  }
  {
    object = $1; file = source[object]; from = layer_of(file)
    path = real[$2]; inside = index(path, root) == 1
    if (inside) path = substr(path, length(root) + 1)
    if (path == file) next
    # The precompiled header CMake puts before each file of a test program (clang records it).
    if (path ~ /\/CMakeFiles\/[^\/]+\.dir\/cmake_pch\.hxx(\.cxx)?$/) next
    if (!(path in lib)) { lib[path] = library_of(path); to[path] = inside ? layer_of(path) : "" }
    if (lib[path] != "") {
      if (file !~ /^platform\// && !may_read(file, lib[path])) print "library " file ": " path " (" lib[path] ")"
    } else if (inside) {
      if (to[path] == "") print "nolayer " file ": " path
      else if (!((from " " to[path]) in uses)) print "up " file ": " path " (" from " may not use " to[path] ")"
    }
  }' <(layer_table) <(cat <<< "$paths") <(cat <<< "$objects") <(cat <<< "$deps") | sort -u)
# A library's first header an object read stands for the others.
report "A library's header read outside platform/ (docs/ARCHITECTURE.md, \"Layers\"):" "$(
  sed -n 's/^library //p' <<< "$verdicts" | awk '!seen[$1 " " $NF]++')"
report "A layer's header read from a layer below it (docs/ARCHITECTURE.md, \"Layers\"):" "$(sed -n 's/^up //p' <<< "$verdicts")"
report "A header in no layer read by a layer's file (docs/ARCHITECTURE.md, \"Layers\"):" "$(sed -n 's/^nolayer //p' <<< "$verdicts")"

# The named colours the roles hold (colorroles.h's defaults), read from the table itself.
role_names=$(sed -n '/static const UXColorRoles roles/,/};/s/.*= mojo::Color::\([A-Za-z0-9_]*\),.*/\1/p' \
  zindle/core/colorroles.h 2>/dev/null | sort -u | paste -sd'|')
report "A role colour drawn by its name in zindle/ (draw UXRoles().<role>; docs/ARCHITECTURE.md, \"Colours by role\"):" "$(
  [ -n "$role_names" ] && grep -rnE --include='*.cpp' --include='*.h' "Color::($role_names)([^A-Za-z0-9_]|\$)" zindle |
    grep -v '^zindle/core/colorroles\.h:' | grep -vF '// itself, not a role')"

[ $status -eq 0 ] && echo "layers: ok"
exit $status
