#!/usr/bin/env bash
# The server probes and the tills' benchmark, each writer a process of its
# own (bench/server_probe) on a throw-away PostgreSQL cluster this script
# makes, listening on 127.0.0.1 on a free port, and removes at the end:
#   load     3 tills, a back office and a finance clerk writing for LOAD s
#   kill     the same load, a writer killed (SIGKILL) KILLS times and started again
#   restart  the same load, the server restarted (pg_ctl restart -m fast) RESTARTS times
#   bench    10 tills and a back office committing a sale a second for BENCH s
# Each probe runs on a fresh copy of a small generated shop and ends with
# the checker's verdicts; the script ends 1 when one of them failed.
#   bench/server_probes.sh <release build folder> [LOAD=180] [KILLS=100] [RESTARTS=10] [BENCH=300] [probes=load,kill,restart,bench]
# The writers' logs are kept in <build>/bench/server-probes/.
set -euo pipefail
build="$(cd "${1:?release build folder}" && pwd)"
load_s="${2:-180}" kills="${3:-100}" restarts="${4:-10}" bench_s="${5:-300}" probes="${6:-load,kill,restart,bench}"
probe="$build/bench/server_probe"
pgbin="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"
work="$(mktemp -d /tmp/server-probes.XXXXXX)"
logs="$build/bench/server-probes"
rm -rf "$logs" && mkdir -p "$logs"
export QT_QPA_PLATFORM=offscreen
failed=0
writers=()

as_owner() { if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi; }
now_ms() { date +%s%3N; }

cleanup() {
  for pid in "${writers[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  as_owner "$pgbin/pg_ctl" -D "$work/pg/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

# The cluster: durable as a shop's server is (fsync and synchronous commit
# on), reachable over TCP on loopback and through a socket in its folder.
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
mkdir -p "$work/pg" && chmod 755 "$work" && chmod 700 "$work/pg"
[ "$(id -u)" -eq 0 ] && chown postgres "$work/pg"
as_owner "$pgbin/initdb" -D "$work/pg/data" -A trust -U postgres -E UTF8 --locale=C >"$work/initdb.log" 2>&1 ||
  { cat "$work/initdb.log" >&2; exit 1; }
as_owner "$pgbin/pg_ctl" -D "$work/pg/data" -l "$work/pg/server.log" -w -t 60 \
  -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$work/pg" start >/dev/null
server="host=127.0.0.1 port=$port user=postgres dbname=postgres"
echo "server: PostgreSQL $("$pgbin/postgres" --version | awk '{print $3}') on 127.0.0.1:$port; $(nproc) cores"

# A small generated shop, moved onto the server once; each probe writes on
# a fresh copy of it.
"$build/bench/make_shop" "$work/shop.mdb" 20000 >/dev/null
export SHOP_BENCH_SERVER="$server" SHOP_BENCH_FILE="$work/shop.mdb"

# start_writer <log> <args…>: one writer, appending to its log.
start_writer() {
  local log="$1"; shift
  "$probe" "$@" >>"$logs/$log.log" 2>>"$logs/$log.err" &
  last_pid=$!
  writers+=("$last_pid")
}

# The load's five writers on database $conn until $until, their pids in
# role_pid.
roles=(till1 till2 till3 office finance)
declare -A role_pid
start_role() {
  case "$1" in
    till*) start_writer "$name-$1" till "$conn" "收银${1#till}" "$until" 0 ;;
    office) start_writer "$name-$1" office "$conn" 后台 "$until" 0 mixed ;;
    finance) start_writer "$name-$1" finance "$conn" 财务 "$until" ;;
  esac
  role_pid[$1]=$last_pid
}
start_load() { for r in "${roles[@]}"; do start_role "$r"; done; }

wait_writers() {
  for pid in "${writers[@]}"; do wait "$pid" || echo "writer $pid ended $?"; done
  writers=()
}

# check_probe [restarts file] [timed from ms]: the verdicts of probe $name.
check_probe() {
  echo "load at the end: $(cat /proc/loadavg)"
  local logfiles=("$logs/$name"-*.log)
  "$probe" check "$conn" "$work/$name.mark" "${1:--}" "${2:-0}" "${logfiles[@]}" 2>"$logs/$name-check.err" || failed=1
}

begin_probe() {
  name="$1"
  echo
  echo "== $name probe"
  conn="$("$probe" prepare "$name" 2>"$logs/$name-prepare.err")"
  "$probe" mark "$conn" >"$work/$name.mark"
  echo "load at the start: $(cat /proc/loadavg)"
}

server_log_lines() { grep -c "$1" "$work/pg/server.log" || true; }

if [[ ",$probes," == *,load,* ]]; then
  begin_probe load
  until=$(($(now_ms) + load_s * 1000))
  start_load
  wait_writers
  check_probe
fi

if [[ ",$probes," == *,kill,* ]]; then
  begin_probe kill
  # A kill every 0.5 to 2.5 s: the writers go on until well after the last.
  until=$(($(now_ms) + kills * 2500 + 20000))
  start_load
  cut_before=$(server_log_lines "unexpected EOF on client connection with an open transaction")
  for ((k = 1; k <= kills; k++)); do
    sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.3f", 0.5 + 2.0 * r / 32767 }')"
    if (($(now_ms) > until - 5000)); then echo "time up after $((k - 1)) kills"; break; fi
    r=${roles[$((RANDOM % ${#roles[@]}))]}
    killed=${role_pid[$r]}
    kill -9 "$killed"
    wait "$killed" 2>/dev/null || true
    left=()
    for pid in "${writers[@]}"; do [ "$pid" = "$killed" ] || left+=("$pid"); done
    writers=("${left[@]}")
    start_role "$r"
  done
  echo "kills: $((k - 1)); of them cut a transaction open at the server: $(( $(server_log_lines "unexpected EOF on client connection with an open transaction") - cut_before ))"
  wait_writers
  check_probe
fi

if [[ ",$probes," == *,restart,* ]]; then
  begin_probe restart
  # A restart every 8 to 14 s (and the restart's own seconds): the writers
  # go on until well after the last.
  until=$(($(now_ms) + restarts * 25000 + 20000))
  start_load
  : >"$work/restarts"
  for ((k = 1; k <= restarts; k++)); do
    sleep "$(awk -v r=$RANDOM 'BEGIN { printf "%.3f", 8 + 6.0 * r / 32767 }')"
    if (($(now_ms) > until - 30000)); then echo "time up after $((k - 1)) restarts"; break; fi
    t0=$(now_ms)
    as_owner "$pgbin/pg_ctl" -D "$work/pg/data" -l "$work/pg/server.log" -m fast -w -t 60 restart >/dev/null
    t1=$(now_ms)
    echo "$t1" >>"$work/restarts"
    echo "restart $k: the server answered again after $((t1 - t0)) ms"
  done
  wait_writers
  check_probe "$work/restarts"
fi

# The server's processes' CPU time in clock ticks, "pid ticks" per line.
server_ticks() {
  local postmaster pids
  postmaster="$(head -n 1 "$work/pg/data/postmaster.pid")"
  pids="$postmaster $(pgrep -P "$postmaster" | tr '\n' ' ')"
  for pid in $pids; do cat "/proc/$pid/stat" 2>/dev/null || true; done | awk '{ print $1, $14 + $15 }'
}

if [[ ",$probes," == *,bench,* ]]; then
  begin_probe bench
  # The writers start selling 20 s before the timed run: a program's first
  # sales prepare its statements, and the server reads its tables in.
  timed_from=$(($(now_ms) + 20000))
  until=$((timed_from + bench_s * 1000))
  for t in $(seq 1 10); do start_writer "$name-till$t" till "$conn" "收银$t" "$until" 1000; done
  start_writer "$name-office" office "$conn" 后台 "$until" 1000 sales
  sleep $(((timed_from - $(now_ms)) / 1000))
  server_ticks | sed 's/^/0 /' >"$work/ticks"
  (while [ -f "$work/ticks" ]; do server_ticks | sed 's/^/1 /' >>"$work/ticks.run"; sleep 1; done) &
  sampler=$!
  wait_writers
  kill "$sampler" 2>/dev/null || true
  wait "$sampler" 2>/dev/null || true
  cat "$work/ticks" "$work/ticks.run" | awk -v tck="$(getconf CLK_TCK)" -v s="$bench_s" '
    $1 == 0 { first[$2] = $3 }
    $1 == 1 { last[$2] = $3 }
    END { for (p in last) sum += last[p] - first[p]; printf "server CPU over the run: %.1f s, %.1f%% of one core\n", sum / tck, 100 * sum / tck / s }'
  check_probe - "$timed_from"
fi

echo
echo "logs: $logs"
exit "$failed"
