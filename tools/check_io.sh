#!/usr/bin/env bash
# tools/check_io.sh [BUILD [TARGET...]]: two rules of the program's code (every file in a layer of
# layers.txt: platform/, zindle/, duzozarer/, marrowfest/, tools/) that no compiler checks
# (docs/ARCHITECTURE.md, "Failures" and "Files"), taken from the symbols each object of BUILD
# (default build/), or of those the TARGETs are made of, references (`nm -u`), so a macro, a
# `using`, a pointer or another name of the call is the call (./test.sh runs it after each
# build it makes of the layers' sources, as a debug-only or clang-only line is in those
# objects only; the sanitizers' and clang's own references, __asan_*, __ubsan_*, __tsan_*,
# __sanitizer_*, match no row of the table):
# - every diagnostic goes through mojo::Print, which writes the line in UTF-8 (a path as
#   it is): nothing but its file, platform/strings.cpp, references printf, puts,
#   std::cout, stdout, SDL_Log and their kin. Nothing of ours writes to stderr: what appears
#   there comes from the sanitizer runtimes, a failed assert, the C++ runtime's terminate
#   message and the libraries (SDL, Mesa, OpenAL) themselves;
# - every file is read and written through the platform: only its loaders (filesystem.cpp),
#   its file stream (stream.cpp) and the safe save (safesave.cpp, with the save's own calls
#   only) open a file, and only the save writes one in place of another, whole or not at
#   all; nothing runs a command, which may write any file.
# The calls and the objects that may make them are one table, tools/io.txt. What the symbols
# cannot tell is the mode a platform stream is opened with: outside platform/ a Stream::Open
# takes a literal read mode.
# Tests, fuzz targets and benchmarks are not checked: their harnesses print, and they write
# their own fixtures and scratch files. The tree checked is the one the script sits in, so a
# test runs a copy of it on a scratch tree and build with a planted call of each kind
# (tests/tools/check_scripts_test.cpp).
cd "$(dirname "$0")/.." || exit 1
build=${1:-build}
targets=("${@:2}")
status=0

report() {  # report <title> <matches>
  if [ -n "$2" ]; then echo "$1"; echo "$2"; status=1; fi
}

# shellcheck source=tools/layers.sh
. tools/layers.sh

checked_objects "$build" "${targets[@]}"

# "<source> <kind> <symbol>" for each symbol an object references that its row of io.txt
# does not allow it.
refused=$(cut -d' ' -f1 <<< "$objects" | (cd "$build" && xargs nm -uA -C) | awk '
  FILENAME == ARGV[1] {
    sub(/#.*/, "")
    if (NF < 2) next
    rows++; kind[rows] = $1; re[rows] = "^(" $2 ")$"
    for (i = 3; i <= NF; i++) allowed[rows " " $i] = 1
    next
  }
  FILENAME == ARGV[2] { source[$1] = $2; next }
  {
    at = index($0, ":"); object = substr($0, 1, at - 1)
    name = substr($0, at + 1); sub(/^[ \t]*U[ \t]+/, "", name)
    gsub(/\(anonymous namespace\)/, "{anonymous}", name)
    sub(/\(.*/, "", name)
    for (r = 1; r <= rows; r++) {
      if (name !~ re[r]) continue
      if (!((r " " source[object]) in allowed)) print source[object] " " kind[r] " " name
      break
    }
  }' tools/io.txt <(cat <<< "$objects") - | sort -u)

report "Printed outside mojo::Print (platform/strings.cpp; docs/ARCHITECTURE.md, \"Failures\"):" "$(
  sed -n 's/^\([^ ]*\) print /\1: /p' <<< "$refused")"
report "A file opened, written or run outside the platform's files (read it with LoadString, LoadBytes or Stream::Open, save it with SaveFile; docs/ARCHITECTURE.md, \"Files\"):" "$(
  sed -n 's/^\([^ ]*\) file /\1: /p' <<< "$refused"
  grep -rnE --include='*.cpp' --include='*.h' --include='*.hpp' --include='*.inc' --include='*.c' --include='*.cc' \
    '(Stream|FileStream)::Open[[:space:]]*\(' zindle duzozarer marrowfest tools 2>/dev/null | grep -vE '"r"[[:space:]]*\)')"

[ $status -eq 0 ] && echo "io: ok"
exit $status
