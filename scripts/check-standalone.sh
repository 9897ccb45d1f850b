#!/usr/bin/env bash
# The build compiles sources in batches, where a file may lean on an include
# or a using-declaration an earlier file of its batch brought. This check
# compiles every source and test file on its own, for syntax and meaning only
# (no code is generated), so that each one stays correct outside its batch.
# JOBS compilers run at once (default 2); every file that fails is named.
# Usage: check-standalone.sh [FILE...]   (default: every source and test file)
set -euo pipefail
cd "$(dirname "$0")/.."

dir=build/standalone-check
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVYR_UNITY_BUILD=OFF -DVYR_PRECOMPILE=OFF -DVYR_TESTS=ON >/dev/null
ninja -C "$dir" -t commands |
  grep -E ' -c [^ ]*/(src|tests)/[^ ]+\.cpp$' |
  grep -vE ' -c [^ ]*_autogen/[^ ]+$' |
  sed -E 's/^.*ccache //; s/ -MD / /; s/ -MT [^ ]+ / /; s/ -MF [^ ]+ / /; s/ -o [^ ]+ / /; s/$/ -fsyntax-only/' |
  sort -u >"$dir/syntax-commands.txt"

commands=$dir/syntax-commands.txt
if (($# > 0)); then
  commands=$dir/syntax-commands-chosen.txt
  : >"$commands"
  for file in "$@"; do
    grep -E " -c [^ ]*/${file#./} -fsyntax-only$" "$dir/syntax-commands.txt" >>"$commands" ||
      { echo "check-standalone: no compile command for $file" >&2; exit 1; }
  done
fi

count=$(wc -l <"$commands")
commands=$(realpath "$commands")
cd "$dir"
# shellcheck disable=SC2016 # the inner shell expands $1 and $out, not this one
if ! xargs -d '\n' -P "${JOBS:-2}" -n 1 bash -c 'out=$(eval "$1" 2>&1) ||
    { printf "%s\n" "$out" | head -30 >&2; echo "failed: ${1##* -c }" >&2; exit 1; }' _ <"$commands"; then
  echo "check-standalone: a source does not compile outside its batch (above)" >&2
  exit 1
fi
echo "check-standalone: $count sources compile on their own"
