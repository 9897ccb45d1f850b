#!/usr/bin/env bash
# The sources of a library compile in batches (unity build), where a file's
# file-local functions are visible to the files after it in the batch: a
# helper of the same name elsewhere in the library would be refused as a
# redefinition, or, worse, silently chosen by overload resolution instead of
# the file's own. So two files of one library (vyr_core, vyr_render, vyr_ui,
# each test executable) never define file-local functions of the same name:
# give the helper a name of its own, or share one function. Likewise a
# file-local type alias may not name two different types in one library.
set -euo pipefail
cd "$(dirname "$0")/.."
# Which library a file belongs to, and whether a line is in its anonymous
# namespace.
scope_rules='
  FNR == 1 {
    local_scope = 0
    target = "core"
    if (FILENAME ~ /^tests\//) { split(FILENAME, part, "/"); target = "tests/" part[2] }
    else if (FILENAME ~ /^src\/(app|tools)\//) target = "own"
    else if (FILENAME ~ /(^|\/)ui\//) target = "ui"
    else if (FILENAME ~ /(^|\/)render\//) target = "render"
  }
  /^namespace \{/ { local_scope = 1; next }
  local_scope && /^\}  \/\/ namespace/ { local_scope = 0; next }
'
sources() { git ls-files -co --exclude-standard -- 'src/*.cpp' 'tests/*.cpp'; }
clashes=$(sources | xargs awk "$scope_rules"'
  (local_scope || /^static /) && /^[A-Za-z]/ && !/^(class|struct|union|using|enum|return|template|namespace|extern|typedef|friend)[ <]/ {
    head = $0
    sub(/\(.*/, "", head)
    if (head == $0 || head ~ /[=\[]/) next
    n = split(head, word, /[^A-Za-z0-9_]+/)
    name = word[n]
    # Members defined outside their class (Class::Name) and macros are no
    # file-local functions.
    if (name == "" || name == "operator" || name ~ /^[A-Z0-9_]+$/ || head ~ ("::" name "$")) next
    if (target != "own") print target, name, FILENAME
  }' | sort -u | awk '
  { key = $1 " " $2; files[key] = files[key] " " $3; count[key]++ }
  END { for (key in count) if (count[key] > 1) print key ":" files[key] }' | sort)
if [[ -n "$clashes" ]]; then
  echo "File-local functions of one name in several files of a library (rename one, or share one function):"
  echo "$clashes"
  exit 1
fi
aliases=$(sources | xargs awk "$scope_rules"'
  local_scope && /^using [A-Za-z0-9_]+ = / && target != "own" {
    name = $2
    type = $0
    sub(/^using [A-Za-z0-9_]+ = /, "", type)
    print target, name, type, FILENAME
  }' | awk '
  { key = $1 " " $2; if (key in type && type[key] != $3) print key ": " files[key] " " $NF; type[key] = $3; files[key] = files[key] " " $NF }' | sort -u)
if [[ -n "$aliases" ]]; then
  echo "File-local type aliases of one name for different types in one library (rename one):"
  echo "$aliases"
  exit 1
fi
