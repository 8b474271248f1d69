#!/usr/bin/env bash
# The house style (.clang-format) holds for every C++ source and header, tracked or new: clang-format
# would change nothing. A file it would change is named with the first places; `clang-format-14
# -i <file>` puts it right. The files tools/gen_colors.py makes are left as it writes them.
cd "$(dirname "$0")/.." || exit 1
FORMAT=${CLANG_FORMAT:-clang-format-14}
command -v "$FORMAT" >/dev/null || { echo "format: $FORMAT is missing (tools/deps.sh installs it)"; exit 1; }

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Tracked files and new ones not yet added (but not what .gitignore leaves out, the build
  # trees); a tracked file deleted in the work tree is gone from the check too.
  files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.cc' '*.cxx' '*.c' '*.h' '*.hpp' |
    sort -u | while IFS= read -r f; do [ -f "$f" ] && echo "$f"; done)
else
  files=$(find platform zindle duzozarer marrowfest tools tests fuzz bench \
    \( -name '*.cpp' -o -name '*.cc' -o -name '*.cxx' -o -name '*.c' -o -name '*.h' -o -name '*.hpp' \) | sort)
fi
files=$(grep -vxE 'platform/colors\.cpp' <<< "$files")

# One run over all of them; each place it would change is a warning naming the file.
report=$(tr "\n" "\0" <<< "$files" | xargs -0 "$FORMAT" --dry-run -Werror 2>&1)
bad=$(grep -E '^[^ :]+:[0-9]+:[0-9]+: (warning|error):' <<< "$report" | cut -d: -f1 | sort -u)
if [ -n "$bad" ]; then
  echo "Not in the house style (.clang-format; docs/ARCHITECTURE.md, \"Layout of the code\"), $(wc -l <<< "$bad") files:"
  head -20 <<< "$bad" | while read -r f; do
    echo "  $f"
    grep -m 2 -F "$f:" <<< "$report" | sed 's/^/    /'
  done
  [ "$(wc -l <<< "$bad")" -le 20 ] || echo "  ... and $(( $(wc -l <<< "$bad") - 20 )) more"
  exit 1
fi
echo "format: ok"
