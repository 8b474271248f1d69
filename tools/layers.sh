# Sourced by the check scripts (tools/check_layers.sh, tools/check_io.sh) from the top of the
# tree: the layers of layers.txt, and the objects a build made of their files.

# The layers and their files, from layers.txt (which CMakeLists.txt reads too): `patterns`
# and `pattern_layers` a pattern line each, `layer_uses[NAME]` the layer and those it may use,
# `libraries` and `library_patterns` a library line each, `library_readers` a reads line each.
patterns=(); pattern_layers=(); declare -A layer_uses
libraries=(); library_patterns=(); library_readers=()
while read -r first rest; do
  [ -n "$first" ] || continue
  case "$first" in
    layer) read -r name uses <<< "$rest"; layer_uses[$name]="$name $uses" ;;
    library) read -r name globs <<< "$rest"; libraries+=("$name"); library_patterns+=("$globs") ;;
    reads) library_readers+=("$rest") ;;
    *) patterns+=("$first"); pattern_layers+=("$rest") ;;
  esac
done < <(sed 's/#.*//' layers.txt)

layer() {  # layer <path>: sets REPLY to the layer of the first pattern that matches it
  local i
  REPLY=
  for i in "${!patterns[@]}"; do
    # shellcheck disable=SC2254  # the pattern is a glob on purpose
    case "$1" in ${patterns[$i]}) REPLY=${pattern_layers[$i]}; return ;; esac
  done
}

# A glob of layers.txt as an extended regular expression of the whole path (`*` matches `/`
# too), as CMakeLists.txt turns it.
glob_regex() {
  local r=$1
  r=${r//./\\.}; r=${r//+/\\+}; r=${r//\?/.}; r=${r//\*/.*}
  REPLY="^$r\$"
}

# The layers for awk: "pattern <regex> <layer>", "uses <layer> <layers...>", "library <name>
# <regex>" and "reads <regex> <library...>" lines.
layer_table() {
  local i g
  for i in "${!patterns[@]}"; do glob_regex "${patterns[$i]}"; echo "pattern $REPLY ${pattern_layers[$i]}"; done
  for i in "${!layer_uses[@]}"; do echo "uses ${layer_uses[$i]}"; done
  for i in "${!libraries[@]}"; do
    for g in ${library_patterns[$i]}; do glob_regex "$g"; echo "library ${libraries[$i]} $REPLY"; done
  done
  for i in "${!library_readers[@]}"; do
    read -r g rest <<< "${library_readers[$i]}"
    glob_regex "$g"; echo "reads $REPLY $rest"
  done
}

# build_objects <build> [TARGET...]: "<object> <source>" for every object the build makes of a
# file in a layer (tests, fuzz targets and benchmarks are in none), the object's path from
# <build>; with targets, only the objects those targets are made of (a build that makes only
# some programs, as the thread-sanitizer build does). A Ninja build lists the objects of its
# graph; another build the objects its CMakeFiles/ holds. CMake names an object after its
# source: CMakeFiles/<target>.dir/<source>.o. An object of the graph not made yet is
# "missing <object> <source>": its file was not checked.
build_objects() {
  local build=$1 list
  shift
  if [ -f "$build/build.ninja" ] && [ $# -gt 0 ]; then
    list=$(ninja -C "$build" -t inputs "$@" 2>/dev/null | grep '\.o$')
  elif [ -f "$build/build.ninja" ]; then
    list=$(ninja -C "$build" -t targets all 2>/dev/null | sed -n 's/^\([^ :]*\.o\): .*/\1/p')
  else
    list=$(cd "$build" && find ./CMakeFiles -path '*.dir/*' -name '*.o' | sed 's|^\./||')
  fi
  awk 'FNR == NR { if ($1 == "pattern") re[++n] = $2; next }
    {
      source = $0
      if (!sub(/^(.*\/)?CMakeFiles\/[^\/]+\.dir\//, "", source) || !sub(/\.o$/, "", source)) next
      for (i = 1; i <= n; i++) if (source ~ re[i]) { print $0 " " source; next }
    }' <(layer_table) - <<< "$list" |
    while read -r object source; do
      if [ -f "$build/$object" ]; then echo "$object $source"; else echo "missing $object $source"; fi
    done
}

# checked_objects <build> [TARGET...]: sets `objects` to build_objects' lines of the objects
# made, and reports (the script's `report`) those not made yet; ends the script without a
# build.
checked_objects() {
  local build=$1
  if [ ! -d "$build" ]; then
    echo "No build in $build: build first (cmake --build $build), then check its objects."
    exit 1
  fi
  objects=$(build_objects "$@")
  report "Objects not built yet, so not checked (build $build first):" "$(sed -n 's/^missing [^ ]* //p' <<< "$objects")"
  objects=$(grep -v '^missing ' <<< "$objects")
  [ -n "$objects" ] || { echo "No object of a layer in $build: build first."; exit 1; }
}
