#!/usr/bin/env bash
# Two rules of the program's code (platform/, zindle/, duzozarer/, marrowfest/, tools/) that no
# compiler checks (docs/ARCHITECTURE.md, "Failures" and "Files"):
# - every diagnostic goes through mojo::Print, which writes the line as the OS shows it
#   (ToOsText): no printf, puts, std::cout, SDL_Log and its kin, a write to stdout or stderr
#   (write(2, ...), ::write(1, ...)) outside its file, platform/strings.cpp. Nothing of ours writes to stderr: what appears there comes from the
#   sanitizer runtimes, a failed assert, the C++ runtime's terminate message and the libraries
#   (SDL, Mesa, OpenAL) themselves;
# - every file is written through SaveFile (platform/safesave.h), whole or not at all: no file
#   is opened for writing outside platform/safesave.cpp (fopen or a stream in a writing mode,
#   std::ofstream, open() with a writing flag, a direct PNG or BMP write, a file copy, by
#   std::filesystem or by any alias of it, a file cut or grown in place), and no command is
#   run to write one (std::system, popen, exec, posix_spawn).
# Tests, fuzz targets and benchmarks are not checked: their harnesses print, and they write
# their own fixtures and scratch files. The tree checked is the one the script sits in, so a
# test runs a copy of it on a scratch tree with a planted line of each kind
# (tests/tools/check_scripts_test.cpp).
cd "$(dirname "$0")/.." || exit 1
status=0

report() {  # report <title> <matches>
  if [ -n "$2" ]; then echo "$1"; echo "$2"; status=1; fi
}

# The sources, each line without its // comment, as file:line:text.
sources() {
  find platform zindle duzozarer marrowfest tools \( -name '*.cpp' -o -name '*.cc' -o -name '*.h' -o -name '*.hpp' \
    -o -name '*.inc' -o -name '*.c' \) \
    -print0 | sort -z | xargs -0 awk '{ sub(/\/\/.*/, ""); print FILENAME ":" FNR ":" $0 }'
}
code=$(sources)

# The names std::filesystem goes by: its own, and every alias a source declares for it.
fs_names=$(sed -nE 's/.*namespace[[:space:]]+([A-Za-z_][A-Za-z0-9_]*)[[:space:]]*=[[:space:]]*(::)?std::filesystem[[:space:]]*;.*/\1/p' <<< "$code" |
  sort -u | sed 's/$/::/' | paste -sd'|')
fs_names="std::filesystem::|filesystem::${fs_names:+|$fs_names}"

# Each open of a C file on a line, with what follows it up to the next: one that does not
# take a literal read mode is a line to report, whatever the others on that line take.
c_opens='(^|[^a-zA-Z0-9_])(fopen|freopen|fdopen|popen|OpenCFile|SDL_RWFromFile)[[:space:]]*[(]'
opens_not_reading() {
  awk -v re="$c_opens" '{
    s = $0; bad = 0
    while (match(s, re)) {
      rest = substr(s, RSTART + RLENGTH); seg = rest
      if (match(rest, re)) seg = substr(rest, 1, RSTART - 1)
      if (seg !~ /^[^;]*"rb?"[[:space:]]*[)]/) bad = 1
      s = rest
    }
    if (bad) print
  }'
}

report "Printed outside mojo::Print (platform/strings.cpp; docs/ARCHITECTURE.md, \"Failures\"):" "$(
  {
    grep -E '(^|[^a-zA-Z0-9_])(v?f?printf|dprintf|w?puts|fputs|putw?char|f?putc|perror)[[:space:]]*\(|std::(w?cout|w?cerr|w?clog)|(^|[^a-zA-Z0-9_])(stdout|stderr|STDOUT_FILENO|STDERR_FILENO)([^a-zA-Z0-9_]|$)' <<< "$code"
    # write(2, ...) and the global ::write(2, ...), also first on a line (after the file:line:
    # prefix); a member's or another namespace's write is not the OS's.
    grep -E '(^[^:]*:[0-9]+:|[^a-zA-Z0-9_:.>])(::)?write[[:space:]]*\([[:space:]]*[12][[:space:]]*,' <<< "$code"
    grep -E '(^|[^a-zA-Z0-9_])SDL_Log(Verbose|Debug|Info|Warn|Error|Critical|Message|MessageV)?[[:space:]]*\(' <<< "$code"
  } | grep -v '^platform/strings\.cpp:' | sort -t: -k1,1 -k2,2n -u)"

# Opens that may write. A C file or a stream is opened with a literal read mode; the lines
# below are OpenCFile itself and where the platform turns a stream's checked mode into an open.
allowed_opens='^platform/filesystem\.(h|cpp):[0-9]+:std::FILE\* OpenCFile\(const std::string& path, const std::string& cmode\)|^platform/filesystem\.cpp:[0-9]+:  std::FILE\* f = std::fopen\(OsPath\(path\)\.c_str\(\), cmode\.c_str\(\)\);$|^platform/stream\.cpp:[0-9]+:  std::FILE\* f = OpenCFile\(path, cmode\);$'
report "A file opened for writing outside platform/safesave.cpp (save it with SaveFile; docs/ARCHITECTURE.md, \"Files\"):" "$(
  {
    opens_not_reading <<< "$code" | grep -vE "$allowed_opens"
    grep -E '(Stream|FileStream)::Open[[:space:]]*\(' <<< "$code" | grep -E '\(' | grep -vE '"r"[[:space:]]*\)' |
      grep -vE '^platform/stream\.(h|cpp):'
    grep -E '(^|[^a-zA-Z0-9_])(O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND)([^a-zA-Z0-9_]|$)|(^|[^a-zA-Z0-9_])(creat|mkstemp|mkostemp|tmpfile)[[:space:]]*\(' <<< "$code"
    grep -E 'std::(w?ofstream|w?fstream|basic_ofstream|basic_fstream|w?filebuf|basic_filebuf)|stbi_write_(png|bmp|tga|jpg|hdr)[[:space:]]*\(|copy_file|copy_symlink' <<< "$code"
    grep -E "(^|[^a-zA-Z0-9_])($fs_names)copy[[:space:]]*[(]" <<< "$code"
    # A command may write any file.
    grep -E '(^|[^a-zA-Z0-9_.>])(std::)?(system|posix_spawnp?|exec[lv]p?e?)[[:space:]]*[(]' <<< "$code"
    grep -E '(^|[^a-zA-Z0-9_])(SDL_SaveBMP(_RW)?|IMG_Save(PNG|JPG)(_RW)?|png_image_write_to_(file|stdio))[[:space:]]*\(' <<< "$code"
    # A file cut or grown in place is half written while it happens.
    grep -E '(^|[^a-zA-Z0-9_])(f?truncate(64)?|resize_file)[[:space:]]*\(' <<< "$code"
  } | grep -v '^platform/safesave\.cpp:' | sort -u)"

[ $status -eq 0 ] && echo "io: ok"
exit $status
