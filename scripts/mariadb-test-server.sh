#!/usr/bin/env bash
# A private MariaDB server for the test suite: data and socket in a temporary
# folder, no network, no system service.
#   scripts/mariadb-test-server.sh start        starts it, prints the export line
#   scripts/mariadb-test-server.sh start-folder starts it, prints its folder
#   scripts/mariadb-test-server.sh stop <dir>   stops it and removes its folder
#   scripts/mariadb-test-server.sh run -- cmd   starts it, runs cmd with
#       VYR_TEST_MARIADB_SOCKET set, stops it; without mariadbd cmd runs alone
#       (the MariaDB half of the suite is then skipped).
set -euo pipefail

database=vyr_test

find_program() {
  for name in "$@"; do
    for dir in /usr/sbin /usr/bin /usr/local/sbin /usr/local/bin; do
      [[ -x "$dir/$name" ]] && { echo "$dir/$name"; return 0; }
    done
    command -v "$name" 2>/dev/null && return 0
  done
  return 1
}

start_server() {
  local server install client admin dir user_args=()
  server=$(find_program mariadbd mysqld) || return 1
  install=$(find_program mariadb-install-db mysql_install_db) || return 1
  client=$(find_program mariadb mysql) || return 1
  admin=$(find_program mariadb-admin mysqladmin) || return 1
  # The tests create and drop thousands of tables: on a memory file system
  # (when it has room) no table file waits for the disk.
  local parent=${TMPDIR:-/tmp}
  if [[ -d /dev/shm && -w /dev/shm ]] && (($(df -Pk /dev/shm | awk 'NR == 2 { print $4 }') > 1048576)); then
    parent=/dev/shm
  fi
  dir=$(mktemp -d "$parent/vyr-mariadb.XXXXXX")
  [[ $(id -u) -eq 0 ]] && user_args=(--user=root)
  "$install" --no-defaults "${user_args[@]}" --datadir="$dir/data" --auth-root-authentication-method=normal \
    --skip-test-db >"$dir/install.log" 2>&1 || { cat "$dir/install.log" >&2; rm -rf "$dir"; return 1; }
  "$server" --no-defaults "${user_args[@]}" --datadir="$dir/data" --socket="$dir/mysqld.sock" \
    --pid-file="$dir/mysqld.pid" --log-error="$dir/error.log" --skip-networking \
    --innodb-buffer-pool-size=64M --character-set-server=utf8mb4 --collation-server=utf8mb4_bin \
    --skip-log-bin --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 \
    --innodb-flush-method=nosync --skip-name-resolve --performance-schema=0 --open-files-limit=16384 &
  for _ in $(seq 1 100); do
    "$admin" --no-defaults --socket="$dir/mysqld.sock" -uroot ping >/dev/null 2>&1 && break
    sleep 0.2
  done
  if ! "$admin" --no-defaults --socket="$dir/mysqld.sock" -uroot ping >/dev/null 2>&1; then
    cat "$dir/error.log" >&2 || true
    stop_server "$dir"
    return 1
  fi
  "$client" --no-defaults --socket="$dir/mysqld.sock" -uroot \
    -e "CREATE DATABASE $database CHARACTER SET utf8mb4 COLLATE utf8mb4_bin"
  echo "$dir"
}

stop_server() {
  local dir=$1 admin
  [[ -d "$dir" ]] || return 0
  if admin=$(find_program mariadb-admin mysqladmin) && [[ -S "$dir/mysqld.sock" ]]; then
    "$admin" --no-defaults --socket="$dir/mysqld.sock" -uroot shutdown >/dev/null 2>&1 || true
  fi
  if [[ -f "$dir/mysqld.pid" ]]; then
    local pid
    pid=$(cat "$dir/mysqld.pid")
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$dir"
}

case "${1:-}" in
  start-folder)
    start_server
    ;;
  start)
    dir=$(start_server)
    echo "export VYR_TEST_MARIADB_SOCKET=$dir/mysqld.sock VYR_TEST_MARIADB_DATABASE=$database"
    ;;
  stop)
    stop_server "${2:?folder of the server}"
    ;;
  run)
    shift
    [[ "${1:-}" == "--" ]] && shift
    if dir=$(start_server); then
      trap 'stop_server "$dir"' EXIT
      export VYR_TEST_MARIADB_SOCKET="$dir/mysqld.sock" VYR_TEST_MARIADB_DATABASE="$database"
      echo "MariaDB test server on $VYR_TEST_MARIADB_SOCKET"
    else
      echo "No MariaDB test server could be started: the MariaDB half of the database suite is skipped."
    fi
    "$@"
    ;;
  *)
    echo "usage: $0 start | stop <folder> | run -- command..." >&2
    exit 2
    ;;
esac
