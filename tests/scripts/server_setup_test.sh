#!/usr/bin/env bash
# scripts/server.sh run on a computer made of stand-ins: Debian's cluster
# tools, the server (psql answers as told and records what it was sent),
# runuser and the build. Nothing of this computer's own is touched.
#
#   server_setup_test.sh SOURCE_FOLDER
set -euo pipefail
source_folder="$1"
work="$(mktemp -d)"
builder=""
trap '[ -z "$builder" ] || kill -KILL -- "-$builder" 2>/dev/null || true; rm -rf "$work"' EXIT
failures=0
expect() {  # WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "FAILED: $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}

# A source folder of the script's own: its build and set-up stand-ins.
root="$work/source"
mkdir -p "$root/scripts" "$work/bin" "$work/home" "$work/tmp"
cp "$source_folder/scripts/server.sh" "$source_folder/scripts/server_hba.awk" "$root/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$root/scripts/setup.sh"
# The build: its first step, then it runs on until it is stopped.
cat >"$root/scripts/build.sh" <<'SH'
#!/bin/sh
echo "[1/1234] Automatic MOC for target platform_os"
exec sleep 120
SH
chmod +x "$root/scripts/setup.sh" "$root/scripts/build.sh"

stub() {  # NAME BODY
  printf '#!/usr/bin/env bash\n%s\n' "$2" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}
# shellcheck disable=SC2016 # the stand-ins' own expressions
stub id 'if [ "${1:-}" = -u ]; then echo 0; else echo tester; fi'
stub getent "echo \"tester:x:1000:1000::$work/home:/bin/bash\""
stub dpkg-query "printf 'install ok installed'"
stub pg_lsclusters 'echo "15 main 5432 online postgres /var/lib/postgresql/15/main /var/log/postgresql/15.log"'
stub pg_ctlcluster "echo \"pg_ctlcluster \$*\" >>\"$work/changes\""
# runuser -u USER -- COMMAND…: the command, as this user.
# shellcheck disable=SC2016 # the stand-in's own expressions
stub runuser 'while [ "$1" != -- ]; do shift; done; shift; exec "$@"'
# The server: answers each question from the environment, and records
# every statement that would change something.
stub psql "sql=\"\$(cat)\"
case \"\$sql\" in
  *'SHOW ssl'*) echo on ;;
  *'SHOW hba_file'*) echo \"$work/pg_hba.conf\" ;;
  *'SHOW listen_addresses'*) echo \"\$STUB_LISTEN\" ;;
  *'SHOW unix_socket_directories'*) echo /var/run/postgresql ;;
  *'rolsuper OR'*) echo f ;;
  *'pg_get_userbyid'*) echo shop ;;
  *'FROM pg_tables'*) echo \"\$STUB_TABLES\" ;;
  *'FROM pg_stat_activity'*) echo \"\$STUB_CONNECTED\" ;;
  *'pg_hba_file_rules'*) echo 0 ;;
  *'SELECT count(*)'*) echo 1 ;;
  *) printf '%s\\n' \"\$sql\" >>\"$work/changes\" ;;
esac"
printf '*:5432:shop:shop:secret\n' >"$work/home/.pgpass"
cat >"$work/pg_hba.conf.fresh" <<'TEXT'
local   all             postgres                                peer
local   all             all                                     peer
TEXT

run_script() {  # ARGS…: the script on the stand-ins, its output in $work/out
  cp "$work/pg_hba.conf.fresh" "$work/pg_hba.conf"
  : >"$work/changes"
  PATH="$work/bin:$PATH" TMPDIR="$work/tmp" SUDO_USER=tester \
    bash "$root/scripts/server.sh" "$@" >"$work/out" 2>&1
}

# --listen while programs are connected: the restart it needs would cut
# them. The refusal comes before anything is changed.
status=0
STUB_LISTEN=localhost STUB_TABLES=5 STUB_CONNECTED=2 run_script --listen 192.168.1.0/24 || status=$?
expect "the refusal's status" 1 "$status"
expect "the refusal says why" 1 "$(grep -c '有 2 个程序连接着数据库服务器' "$work/out")"
expect "pg_hba.conf as it was" "" "$(cmp -s "$work/pg_hba.conf" "$work/pg_hba.conf.fresh" || echo changed)"
expect "nothing changed on the server" "" "$(cat "$work/changes")"

# With none connected the same run lets the network in and restarts.
STUB_LISTEN=localhost STUB_TABLES=5 STUB_CONNECTED=0 run_script --listen 192.168.1.0/24
expect "the network let in" 1 "$(grep -c '^hostssl shop   shop   192.168.1.0/24' "$work/pg_hba.conf")"
expect "the restart" 1 "$(grep -c '^pg_ctlcluster 15 main restart' "$work/changes")"

# A cold build: said at once with its count of steps; stopped, the script
# leaves no file of its own behind.
# It runs as a job of its own, as at a terminal, where Ctrl+C interrupts
# it and its build (without job control a background job ignores it).
cp "$work/pg_hba.conf.fresh" "$work/pg_hba.conf"
: >"$work/changes"
set -m
STUB_LISTEN=localhost STUB_TABLES=0 STUB_CONNECTED=0 PATH="$work/bin:$PATH" TMPDIR="$work/tmp" SUDO_USER=tester \
  bash "$root/scripts/server.sh" >"$work/out" 2>&1 &
builder=$!
set +m
for _ in $(seq 200); do
  grep -q '构建：' "$work/out" 2>/dev/null && grep -q '1234' "$work/out" && break
  sleep 0.1
done
expect "the build's start said with its steps" "构建：已开始，共 1234 步" "$(grep -m1 '1234' "$work/out" || true)"
kill -INT -- "-$builder"
wait "$builder" || true
builder=""
expect "no file left behind" "" "$(ls -A "$work/tmp")"

if [ "$failures" -ne 0 ]; then cat "$work/out"; exit 1; fi
echo "server.sh: all cases passed"
