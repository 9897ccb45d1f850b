#!/usr/bin/env bash
# make fuzz builds the fuzz harnesses and the core they link with clang, the
# rest of the project is built with GCC: this check compiles those sources
# with clang for syntax and meaning only (no code is generated, nothing runs),
# so that a construct only GCC accepts fails here and not in make fuzz.
#   check-fuzz-compile.sh            every source of the fuzz build (make check)
#   check-fuzz-compile.sh harnesses  the harnesses and the seed maker alone, which
#                                    nothing else compiles (make test: a renamed
#                                    function never breaks make fuzz unseen)
# JOBS compilers run at once (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."

scope=${1:-all}
if [[ "$scope" != all && "$scope" != harnesses ]]; then
  echo "usage: check-fuzz-compile.sh [harnesses]" >&2
  exit 2
fi

if ! command -v clang++ >/dev/null; then
  echo "check-fuzz-compile: clang++ is missing; bash scripts/install-deps.sh fuzz installs it" >&2
  exit 1
fi

dir=build/fuzz-check
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVYR_FUZZ=ON -DVYR_TESTS=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null

# The compile commands of the harnesses, the seed maker and the core, without
# their outputs and with -fsyntax-only.
sources=' -c [^ ]+\.(c|cc|cpp|cxx)$'
[[ "$scope" == harnesses ]] && sources=' -c [^ ]*/(fuzz|tests/support)/[^ ]+\.(c|cc|cpp|cxx)$'
ninja -C "$dir" -t commands vyr_fuzz |
  grep -E "$sources" |
  sed -E 's/^.*ccache //; s/ -MD / /; s/ -MT [^ ]+ / /; s/ -MF [^ ]+ / /; s/ -o [^ ]+ / /; s/$/ -fsyntax-only/' \
    >"$dir/syntax-commands.txt"

count=$(wc -l <"$dir/syntax-commands.txt")
if [[ "$count" -eq 0 ]]; then
  echo "check-fuzz-compile: the fuzz build lists no sources to compile" >&2
  exit 1
fi
cd "$dir"
if ! xargs -d '\n' -P "${JOBS:-2}" -n 1 bash -c 'eval "$1" || { echo "failed: $1" >&2; exit 255; }' _ \
  <syntax-commands.txt; then
  echo "check-fuzz-compile: clang refuses a source of the fuzz build (above)" >&2
  exit 1
fi
echo "check-fuzz-compile: $count sources compile with clang"
