#!/usr/bin/env bash
# The floors of src/: a folder includes only itself and the folders on the
# floors below it, never one above it and never another folder of its own
# floor, so that no two folders reach into each other. Where a lower floor
# must reach a higher one, it declares a hook that the main window's wiring
# installs. A new top-level folder must be given its floor here.
# The headless core must not include Qt either: only src/app and the ui/ and
# render/ folders may (the build fails too, since core is given no Qt
# include path; this check names the file).
set -euo pipefail
cd "$(dirname "$0")/.."

# Bottom to top; folders named on one line share a floor.
floors=(
  "platform"    # our stand-ins for the platform: text, system, databases, settings, reports
  "common"      # shared utilities in themed rooms and the program-wide state
  "formats"     # data files, master forms, libraries, exchange forms, workbooks
  "shell"       # start-up, settings, users, backup, update, upgrade, help, colours
  "session"     # the open declaration: opening, loading, saving data files, work folders
  "refdata"     # reference databases
  "print"       # composing, previewing and printing forms
  "exchange"    # data import and export
  "edi"         # customs flat EDI, trade XML, single window
  "editors"     # the line-item, formula and header editors and their tools
  "design"      # the master-form designer
  "filemgr"     # the file registry
  "dbadmin"     # database administration: the maintenance hub, table tools, transfers, repair, restore
  "mainwindow"  # menus, lettered buttons, the handler table and the wiring of every hook
  "app tools"   # the executables
)

floor_list=$(for i in "${!floors[@]}"; do for folder in ${floors[$i]%%#*}; do echo "$folder $i"; done; done)

status=0
unknown=$(find src -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | sort |
  while read -r folder; do grep -q "^$folder " <<<"$floor_list" || echo "$folder"; done)
if [[ -n "$unknown" ]]; then
  echo "Top-level folders of src/ without a floor in scripts/check-layers.sh:"
  echo "$unknown"
  status=1
fi

# Every quoted include of src/ that names a file of src/: "file: include".
upward=$(grep -rnE --include='*.cpp' --include='*.h' '^\s*#\s*include\s*"[^"]+"' src |
  awk -v floors="$floor_list" '
    BEGIN { n = split(floors, line, "\n"); for (i = 1; i <= n; i++) { split(line[i], f, " "); floor[f[1]] = f[2] } }
    {
      split($0, part, ":")
      file = part[1]
      include = $0
      sub(/^[^"]*"/, "", include)
      sub(/".*$/, "", include)
      split(file, from, "/")
      split(include, to, "/")
      if (!(to[1] in floor) || to[1] == from[2] || !(from[2] in floor)) next
      if (floor[to[1]] >= floor[from[2]])
        printf "%s:%s includes %s (%s is not below %s)\n", file, part[2], include, to[1], from[2]
    }')
if [[ -n "$upward" ]]; then
  echo "Includes that run up a floor or across one (declare a hook the main window installs, or move the shared piece down):"
  echo "$upward"
  status=1
fi

offenders=$(grep -rlE '^\s*#\s*include\s*<Q[A-Za-z]*(/|>)' src \
  | grep -vE '^src/app/|(^|/)ui/|(^|/)render/' || true)
if [[ -n "$offenders" ]]; then
  echo "Qt headers included outside ui/, render/ and app/:"
  echo "$offenders"
  status=1
fi
exit "$status"
