# Sourced by scripts/test.sh: start_test_server makes a throw-away
# PostgreSQL cluster in a temporary folder, reachable only through a Unix
# socket in that folder (no TCP port), and sets TEST_SERVER to the
# connection parameters the tests manage their databases with.
# stop_test_server stops it and removes the folder. The cluster trades
# durability for speed: nothing in it outlives the run.

test_server_dir=""

test_server_as_owner() {
  # initdb and the server refuse to run as root: as root they run as the
  # postgres user the server package makes.
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

start_test_server() {
  local bin
  bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
  if [ -z "$bin" ]; then echo "PostgreSQL server not installed" >&2; return 1; fi
  test_server_dir="$(mktemp -d /tmp/shop-pg.XXXXXX)"
  chmod 700 "$test_server_dir"
  [ "$(id -u)" -eq 0 ] && chown postgres "$test_server_dir"
  test_server_as_owner "$bin/initdb" -D "$test_server_dir/data" -A trust -U postgres -E UTF8 --locale=C \
    >"$test_server_dir/initdb.log" 2>&1 || { cat "$test_server_dir/initdb.log" >&2; return 1; }
  test_server_as_owner "$bin/pg_ctl" -D "$test_server_dir/data" -l "$test_server_dir/server.log" -w -t 60 \
    -o "-c listen_addresses='' -c unix_socket_directories='$test_server_dir' -c fsync=off \
        -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" start >/dev/null ||
    { cat "$test_server_dir/server.log" >&2; return 1; }
  TEST_SERVER="host=$test_server_dir user=postgres dbname=postgres"
}

stop_test_server() {
  [ -n "$test_server_dir" ] || return 0
  local bin
  bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
  test_server_as_owner "$bin/pg_ctl" -D "$test_server_dir/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$test_server_dir"
  test_server_dir=""
}
