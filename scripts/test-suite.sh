#!/usr/bin/env bash
# Builds the test build, checks the project's rules and runs every test on
# both database engines; at the end it prints what the build phase and the
# test phase cost in wall and CPU time, so that every change sees its cost.
#   scripts/test-suite.sh [build-folder] [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/test}
jobs=${2:-$(nproc)}
summary=()

times_file=$(mktemp)
# Sets cpu_now to the CPU seconds (user + system) of the waited-for children
# of this shell so far. `times` must run in this shell, never in a command
# substitution, whose subshell counts only its own children; its second line
# reads "XmY.YYYs XmZ.ZZZs" (user, system).
children_cpu() {
  times >"$times_file"
  cpu_now=$(awk 'NR == 2 { total = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); total += p[1] * 60 + p[2] }
                           printf "%.1f", total }' "$times_file")
}

# CPU seconds a running process has used (for the test server, which is not
# a waited-for child).
process_cpu() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || { echo 0; return; }
  awk -v ticks="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.1f", ($12 + $13) / ticks }' <<<"$stat"
}

report() {
  echo
  echo "Cost of this run (wall, CPU = user + system of every process):"
  local line
  for line in "${summary[@]}"; do echo "  $line"; done
}
trap report EXIT

# phase <name> <extra-cpu-file> command...: runs the command and records its cost.
phase() {
  local name=$1 extra_file=$2
  shift 2
  local start cpu_before status=0
  start=$(date +%s.%N)
  children_cpu
  cpu_before=$cpu_now
  "$@" || status=$?
  children_cpu
  local extra=0
  [[ -n "$extra_file" && -s "$extra_file" ]] && extra=$(cat "$extra_file")
  summary+=("$(awk -v n="$name" -v s="$start" -v e="$(date +%s.%N)" -v b="$cpu_before" -v a="$cpu_now" \
    -v x="$extra" 'BEGIN { printf "%-6s wall %7.1f s   CPU %7.1f s", n ":", e - s, a - b + x }')")
  return "$status"
}

# Each step returns on failure itself: phase runs its command behind ||, where
# bash ignores set -e, and a failed compile must never let the tests run on
# the executables of an earlier build.
build() {
  bash scripts/check-unity-names.sh || return
  python3 scripts/check-type-names.py || return
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVYR_SANITIZE=ON || return
  cmake --build "$build_dir" -j "$jobs" || return
  # Nothing else compiles the fuzz harnesses: a function they call that was
  # renamed would otherwise first show in make fuzz.
  JOBS=$jobs bash scripts/check-fuzz-compile.sh harnesses || return
  bash scripts/check-layers.sh || return
  bash scripts/check-format.sh
}

server_cpu_file=$(mktemp)
run_tests() {
  local server="" status=0
  if server=$(bash scripts/mariadb-test-server.sh start-folder); then
    export VYR_TEST_MARIADB_SOCKET="$server/mysqld.sock" VYR_TEST_MARIADB_DATABASE=vyr_test
    echo "MariaDB test server on $VYR_TEST_MARIADB_SOCKET"
  else
    echo "No MariaDB test server could be started: the MariaDB half of the database suite is skipped."
  fi
  (cd "$build_dir" && ctest --output-on-failure -j "$jobs") || status=$?
  if [[ -n "$server" ]]; then
    process_cpu "$(cat "$server/mysqld.pid" 2>/dev/null || echo 0)" >"$server_cpu_file"
    bash scripts/mariadb-test-server.sh stop "$server"
  fi
  return "$status"
}

phase build "" build
phase tests "$server_cpu_file" run_tests
rm -f "$server_cpu_file" "$times_file"
