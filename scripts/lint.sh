#!/usr/bin/env bash
# The static checks: clang-tidy on every C++ source of the project (with the
# checks of .clang-tidy, through the build's compile_commands.json) and
# clang-format on every C++ file (the style of .clang-format). Fails on any
# finding; prints only what was found.
#
#   scripts/lint.sh [tidy|format|all] [BUILD_DIR [FILE...]]
#
# BUILD_DIR (default: build) must be configured already (scripts/build.sh
# does it). FILEs, when given, are checked instead of every file.
# VELAMO_JOBS limits the parallel runs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."

what=${1:-all}
build=${2:-build}
shift $(($# < 2 ? $# : 2))
jobs=${VELAMO_JOBS:-$(nproc)}
case "$what" in
  tidy | format | all) ;;
  *)
    echo "usage: scripts/lint.sh [tidy|format|all] [BUILD_DIR [FILE...]]" >&2
    exit 2
    ;;
esac

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -gt 0 ]; then
  printf '%s\n' "$@" >"$work/files"
else
  git ls-files '*.cpp' '*.h' >"$work/files"
fi
grep -E '\.cpp$' "$work/files" >"$work/sources" || true

failed=0

if [ "$what" != format ]; then
  if [ ! -f "$build/compile_commands.json" ]; then
    echo "no $build/compile_commands.json: configure the build first (scripts/build.sh $build)" >&2
    exit 2
  fi
  # Sources that the build does not compile (the fuzz targets outside a fuzz
  # build) are checked with the flags of a test source.
  python3 - "$build/compile_commands.json" "$work" <<'EOF'
import json, os, sys
entries = json.load(open(sys.argv[1]))
known = {os.path.realpath(e["file"]) for e in entries}
like = next(e for e in entries if "/tests/" in e["file"])
flags = like["command"].split(" -o ")[0]
for source in open(os.path.join(sys.argv[2], "sources")).read().split():
    path = os.path.realpath(source)
    if path not in known:
        entries.append({"directory": like["directory"], "file": path, "command": flags + " -c " + path})
json.dump(entries, open(os.path.join(sys.argv[2], "compile_commands.json"), "w"))
EOF
  echo "== clang-tidy on $(wc -l <"$work/sources") sources, $jobs at a time"
  # Each source's findings are printed together, only when it has some.
  if ! xargs -a "$work/sources" -P "$jobs" -n 1 sh -c \
    'out=$(clang-tidy -p "$0" --quiet "$1" 2>&1) || { printf "%s\n" "$out" | grep -v "^[0-9]* warnings\? generated"; exit 1; }' \
    "$work"; then
    echo "clang-tidy found faults (above)" >&2
    failed=1
  fi
fi

if [ "$what" != tidy ]; then
  echo "== clang-format on $(wc -l <"$work/files") files"
  if ! xargs -a "$work/files" -d '\n' -P "$jobs" -n 20 clang-format --dry-run --Werror; then
    echo "clang-format: the files above differ from the style (clang-format -i FILE mends them)" >&2
    failed=1
  fi
fi

exit "$failed"
