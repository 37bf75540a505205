#!/usr/bin/env bash
# Sets up the computer that holds a shop's data when the programs run on
# several computers: the data then lives on this computer's PostgreSQL
# server instead of in one data/data.mdb, which computers must not share.
#
#   bash scripts/server.sh [--listen NETWORK] [--database NAME] [--role NAME] [--cluster VERSION/NAME]
#
#   --listen 192.168.1.0/24   the computers of that network may connect too
#                             (password, scram-sha-256); without it only this
#                             computer may. Its first use restarts the server
#   --database NAME           the shop's database (default shop)
#   --role NAME               the login role the programs use (default shop)
#   --cluster 15/main         which of Debian's clusters (default the newest;
#                             one is made when there is none)
#
# Installs Debian's PostgreSQL where it is missing, turns on the server's
# encryption (TLS, with a certificate it makes where the cluster has none),
# so that the shop's data never crosses the network in plain text, makes the
# shop's role (it
# logs in; no superuser, no roles or databases of its own making) and its
# database, owned by it and closed to every other ordinary role, and loads the
# programs' server layout into the new database (building Ostrand, which
# prints it, as scripts/run.sh builds it: the source folder and its build
# tools are needed on this computer, and the first build takes minutes). The
# role reaches no other database, and only through encrypted connections
# from the network.
# Its password is made here, never shown, and kept in the invoking user's
# ~/.pgpass (0600; root's own when root runs it without sudo); each user who
# runs the programs, on this computer and (with --listen) on the others,
# needs that line in their own ~/.pgpass. Prints the [Database] lines for
# each computer's data/program.ini. The programs on this computer connect
# through the server's local socket, which carries nothing over the network
# and is not encrypted; only the network's connections are (TLS).
#
# --listen restarts the server (it takes its addresses only at its start),
# which would cut every connected program: the script refuses while any is
# connected, before it changes anything.
#
# Running it again changes nothing that exists: no new password, no layout
# loaded over data, and a network let in once stays let in (to close it,
# remove its line between this script's marks in pg_hba.conf).
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then exec sudo -- bash "$0" "$@"; fi
root="$(cd "$(dirname "$0")/.." && pwd)"
cd /  # the postgres user runs psql from here

database=shop
role=shop
network=""
cluster=""
usage() {
  cat <<'TEXT'
用法：bash scripts/server.sh [--listen 网络] [--database 名称] [--role 名称] [--cluster 版本/名称]
  --listen 192.168.1.0/24   该网络中的电脑也可以连接（凭密码，scram-sha-256）；不写则只有本机可以。
                            第一次用它要重启数据库服务器：请先关闭所有连接着它的程序
  --database 名称           商店的数据库（默认 shop）
  --role 名称               各程序登录用的角色（默认 shop）
  --cluster 15/main         使用哪个数据库集群（默认版本最新的；没有则新建一个）
TEXT
}
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) usage; exit 0 ;;
    --listen|--database|--role|--cluster) [ $# -ge 2 ] || { usage >&2; exit 2; } ;;&
    --listen) network="$2"; shift 2 ;;
    --database) database="$2"; shift 2 ;;
    --role) role="$2"; shift 2 ;;
    --cluster) cluster="$2"; shift 2 ;;
    *) usage >&2; exit 2 ;;
  esac
done

fail() { echo "错误：$*" >&2; exit 1; }

# The files the script makes for itself go with it, however it ends (Ctrl+C
# in the middle of the build too).
temporary=()
trap 'rm -f -- "${temporary[@]}"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Names go into SQL and pg_hba.conf as they are: plain lower-case names only,
# none of pg_hba.conf's keywords.
for name in "$database" "$role"; do
  [[ "$name" =~ ^[a-z_][a-z0-9_]{0,62}$ ]] || fail "名称 '$name' 只能用小写字母、数字和下划线，以字母或下划线开头。"
  case "$name" in all|sameuser|samerole|samegroup|replication|public|postgres|template0|template1)
    fail "名称 '$name' 是数据库服务器自己的名称，请换一个。" ;;
  esac
done

# An IPv4 address as one number.
ipv4_number() {
  local IFS=. a b c d
  read -r a b c d <<<"$1"
  echo $(((10#$a << 24) | (10#$b << 16) | (10#$c << 8) | 10#$d))
}
# Whether the IPv4 address $1 lies in the network $2 (address/bits).
ipv4_in() {
  local bits=${2#*/} mask
  mask=$(((0xFFFFFFFF << (32 - bits)) & 0xFFFFFFFF))
  [ $(($(ipv4_number "$1") & mask)) -eq $(($(ipv4_number "${2%/*}") & mask)) ]
}
if [ -n "$network" ]; then
  if [[ "$network" =~ ^([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})\.([0-9]{1,3})/([0-9]{1,2})$ ]]; then
    for part in 1 2 3 4; do [ "${BASH_REMATCH[$part]}" -le 255 ] || fail "网络 '$network' 不是 IPv4 网络。"; done
    bits=${BASH_REMATCH[5]}
    ((10#$bits >= 8 && 10#$bits <= 32)) || fail "网络 '$network' 不合适：请给出本地网络，如 192.168.1.0/24。"
  elif [[ "$network" =~ ^[0-9a-fA-F:]+/([0-9]{1,3})$ ]]; then
    ((10#${BASH_REMATCH[1]} >= 16 && 10#${BASH_REMATCH[1]} <= 128)) || fail "网络 '$network' 不合适：请给出本地网络。"
  else
    fail "--listen 需要一个网络，如 192.168.1.0/24。"
  fi
fi

# Debian's server (with its client), and openssl for its certificate, where
# they are missing.
missing=()
for package in postgresql openssl; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "安装：${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The cluster, made and started where needed.
if [ -z "$cluster" ]; then
  cluster="$(pg_lsclusters -h | sort -V -k1,1 | awk 'END { if (NF) print $1 "/" $2 }')"
  if [ -z "$cluster" ]; then
    version="$(find /usr/lib/postgresql -mindepth 1 -maxdepth 1 -printf '%f\n' | sort -V | tail -n 1)"
    echo "新建：数据库集群 $version/main"
    pg_createcluster "$version" main >/dev/null
    cluster="$version/main"
  fi
fi
[[ "$cluster" =~ ^[0-9]+/[A-Za-z0-9_.-]+$ ]] || fail "集群 '$cluster' 应写作 版本/名称，如 15/main。"
version="${cluster%/*}"
name="${cluster#*/}"
line="$(pg_lsclusters -h | awk -v v="$version" -v n="$name" '$1 == v && $2 == n')"
[ -n "$line" ] || fail "没有数据库集群 $cluster（pg_lsclusters 列出已有的集群）。"
port="$(awk '{ print $3 }' <<<"$line")"
if [ "$(awk '{ print $4 }' <<<"$line")" != online ]; then
  echo "启动：数据库集群 $cluster"
  pg_ctlcluster "$version" "$name" start
fi

# Runs the SQL on standard input as the server's superuser in database $1;
# psql's variables role and database hold the names.
query() {
  local db="$1"
  shift
  runuser -u postgres -- env PGCLUSTER="$cluster" psql -X -q -At -v ON_ERROR_STOP=1 -d "$db" \
    -v role="$role" -v database="$database" "$@"
}

# pg_hba.conf: the networks let in by earlier runs, and the given one. The
# script's lines for the role come before every other line, which are read
# in order (scripts/server_hba.awk).
hba="$(query postgres <<<"SHOW hba_file;")"
begin="# scripts/server.sh: $database/$role (begin)"
end="# scripts/server.sh: $database/$role (end)"
networks=()
while read -r address; do
  networks+=("$address")
done < <(awk -v b="$begin" -v e="$end" -v d="$database" -v r="$role" '
  $0 == b { inside = 1; next } $0 == e { inside = 0 }
  inside && ($1 == "host" || $1 == "hostssl") && $2 == d && $3 == r && $4 != "127.0.0.1/32" && $4 != "::1/128" && $5 != "reject" { print $4 }' "$hba")
if [ -n "$network" ] && ! printf '%s\n' "${networks[@]}" | grep -qxF -- "$network"; then networks+=("$network"); fi

# Listening on the network takes a restart of the server (it reads its
# addresses only at its start), which would cut every program connected to
# it, a till in the middle of a sale too: while any is, the script refuses,
# before it changes anything, and again just before the restart (a program
# may have connected during the build).
restart_needed=false
if [ ${#networks[@]} -gt 0 ] && [ "$(query postgres <<<"SHOW listen_addresses;")" != "*" ]; then restart_needed=true; fi
refuse_while_connected() {
  local connected
  connected="$(query postgres <<<"SELECT count(*) FROM pg_stat_activity WHERE backend_type = 'client backend' AND pid <> pg_backend_pid();")"
  [ "$connected" = 0 ] ||
    fail "有 $connected 个程序连接着数据库服务器：开始在网络上接受连接要重启它，会断开这些程序。请先关闭各电脑上的程序，再运行一次。"
}
if $restart_needed; then refuse_while_connected; fi

# Encryption (TLS): a cluster that has none gets a certificate of its own,
# made here into its data folder (readable by the server only, valid ten
# years), and encrypts from then on; one that has it keeps its own.
if [ "$(query postgres <<<"SHOW ssl;")" != on ]; then
  datadir="$(query postgres <<<"SHOW data_directory;")"
  cert="$datadir/shop-server.crt"
  key="$datadir/shop-server.key"
  if [ ! -s "$cert" ] || [ ! -s "$key" ]; then
    # shellcheck disable=SC2016 # sh's own expressions
    runuser -u postgres -- sh -c 'umask 077; openssl req -x509 -newkey rsa:3072 -nodes -days 3650 -subj "/CN=$1" -keyout "$2" -out "$3" 2>/dev/null' \
      sh "$(hostname -f 2>/dev/null || hostname)" "$key" "$cert" || fail "不能为数据库服务器生成加密证书（openssl）。"
    echo "新建：数据库服务器的加密证书 $cert"
  fi
  query postgres -v cert="$cert" -v key="$key" <<'SQL'
ALTER SYSTEM SET ssl_cert_file = :'cert';
ALTER SYSTEM SET ssl_key_file = :'key';
ALTER SYSTEM SET ssl = on;
SQL
  pg_ctlcluster "$version" "$name" reload
  # The server keeps encryption off when it cannot read the certificate.
  [ "$(query postgres <<<"SHOW ssl;")" = on ] ||
    fail "数据库服务器没有打开加密连接（TLS）：请查看 /var/log/postgresql/ 中集群 $cluster 的日志。"
  echo "更改：数据库服务器只用加密连接（TLS）传送数据"
else
  echo "已有：数据库服务器的加密连接（TLS）"
fi

# The role. Its password is written into the user's password file first
# (as that user, so the file stays theirs), so that it is never lost, and
# goes to the server on standard input, the statement kept out of its log.
owner="${SUDO_USER:-$(id -un)}"
home="$(getent passwd "$owner" | cut -d: -f6)"
pgpass="$home/.pgpass"
entry="*:$port:$database:$role:"
if [ "$(query postgres <<<"SELECT count(*) FROM pg_roles WHERE rolname = :'role';")" = 0 ]; then
  password="$(head -c 24 /dev/urandom | base64)"
  # A line of an earlier role of that name is of no use any more.
  # shellcheck disable=SC2016 # awk's and sh's own expressions
  { runuser -u "$owner" -- awk -v e="$entry" 'index($0, e) != 1' "$pgpass" 2>/dev/null || true
    printf '%s\n' "$entry$password"; } |
    runuser -u "$owner" -- sh -c 'umask 077; new="$(cat)"; printf "%s\n" "$new" >"$1"; chmod 600 "$1"' sh "$pgpass"
  query postgres <<SQL
\set VERBOSITY terse
SET log_statement = 'none';
SET log_min_error_statement = 'panic';
SET log_min_duration_statement = -1;
CREATE ROLE "$role" LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS PASSWORD '$password';
SQL
  unset password
  echo "新建：登录角色 $role，密码已写入 $pgpass"
else
  [ "$(query postgres <<<"SELECT rolsuper OR rolcreaterole OR rolcreatedb OR rolreplication OR rolbypassrls OR NOT rolcanlogin FROM pg_roles WHERE rolname = :'role';")" = f ] ||
    fail "角色 $role 已经存在，但它的权限与商店的登录角色不同（超级用户、可建角色或数据库，或不能登录）：请用 --role 另选一个名称。"
  echo "已有：登录角色 $role（密码不变）"
  if [ -z "$(awk -v e="$entry" 'index($0, e) == 1' "$pgpass" 2>/dev/null)" ]; then
    # The role's password, from its line for another of its databases on
    # this server: the new database is reached with the same password.
    # shellcheck disable=SC2016 # awk's and sh's own expressions
    known="$(runuser -u "$owner" -- awk -F: -v p="$port" -v r="$role" \
      '$1 == "*" && $2 == p && $4 == r { for (i = 0; i < 4; i++) $0 = substr($0, index($0, ":") + 1); print; exit }' "$pgpass" 2>/dev/null || true)"
    if [ -n "$known" ]; then
      # shellcheck disable=SC2016 # sh's own expressions
      printf '%s\n' "$entry$known" | runuser -u "$owner" -- sh -c 'umask 077; cat >>"$1"; chmod 600 "$1"' sh "$pgpass"
      unset known
      echo "新建：$pgpass 中数据库 $database 的密码行（与角色 $role 的其他数据库同一密码）"
    else
      echo "注意：$pgpass 里没有这个角色的密码行（$entry…）；请从原来写入它的用户的 ~/.pgpass 复制过来。"
    fi
  fi
fi

# The database, owned by the role, in the C locale, whose order and case
# folding are those the programs are made for; no other ordinary role may
# connect to it.
if [ "$(query postgres <<<"SELECT count(*) FROM pg_database WHERE datname = :'database';")" = 0 ]; then
  query postgres <<<"CREATE DATABASE :\"database\" OWNER :\"role\" ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;"
  echo "新建：数据库 $database"
else
  [ "$(query postgres <<<"SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = :'database';")" = "$role" ] ||
    fail "数据库 $database 已经存在，但不属于角色 $role：请用 --database 另选一个名称。"
  echo "已有：数据库 $database"
fi
query postgres <<<"REVOKE CONNECT, TEMPORARY ON DATABASE :\"database\" FROM PUBLIC;"

# The layout, into a database that holds no table yet: made by the role, so
# that it owns what the programs change (their triggers), in one transaction,
# so that a failure leaves the database empty for the next run.
if [ "$(query "$database" <<<"SELECT count(*) FROM pg_tables WHERE schemaname = 'public';")" = 0 ]; then
  build="${BUILD_DIR:-$root/build-release}"
  echo "构建：Ostrand（输出服务器上的数据库结构；第一次构建可能要几十分钟）"
  "$root/scripts/setup.sh"
  # The build's own lines go to a log, shown when it fails; meanwhile it is
  # said as soon as it runs, with its count of steps (a cold build's first
  # few percent take minutes), then its progress every few percent.
  # Read by the shell a line at a time: Debian's awk reads a pipe in
  # blocks, and would say each step only once a block of lines had come.
  say_progress() {
    local line step total percent shown=0 begun=false
    while IFS= read -r line; do
      if ! [[ "$line" =~ ^\[([0-9]+)/([0-9]+)\] ]] || ((BASH_REMATCH[2] == 0)); then continue; fi
      step=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
      if ! $begun; then echo "构建：已开始，共 $total 步"; begun=true; fi
      percent=$((step * 100 / total))
      if ((percent >= shown + 5 || step == total)); then echo "构建：$percent%（$step/$total）"; shown=$percent; fi
    done
  }
  build_log="$(mktemp)"
  temporary+=("$build_log")
  if ! runuser -u "$owner" -- env BUILD_TYPE="${BUILD_TYPE:-Release}" BUILD_DIR="$build" \
    "$root/scripts/build.sh" --target Ostrand 2>&1 | tee "$build_log" | say_progress; then
    tail -n 40 "$build_log" >&2
    fail "Ostrand 没有构建成功（上面是构建的最后几行）。"
  fi
  layout="$(mktemp)"
  temporary+=("$layout")
  { echo "SET client_min_messages = warning;"; echo "SET ROLE \"$role\";"; "$build/bin/Ostrand" --server-schema; } >"$layout" || fail "Ostrand 没有给出数据库结构。"
  query "$database" <<<"CREATE EXTENSION IF NOT EXISTS citext;"
  query "$database" --single-transaction <"$layout" >/dev/null
  echo "新建：数据库 $database 的表、函数和触发器"
else
  echo "已有：数据库 $database 的表（不重新载入）"
fi

if $restart_needed; then refuse_while_connected; fi

# pg_hba.conf: the role reaches its own database, from this computer and the
# networks let in, with its password and over the network only encrypted
# (hostssl), and no other database.
allow="local   $database   $role                      scram-sha-256
hostssl $database   $role   127.0.0.1/32       scram-sha-256
hostssl $database   $role   ::1/128            scram-sha-256"
for address in "${networks[@]}"; do
  allow+=$'\n'"hostssl $database   $role   $(printf '%-18s' "$address") scram-sha-256"
done
new="$(mktemp)"
temporary+=("$new")
awk -v key="$database/$role" -v allow="$allow" -f "$root/scripts/server_hba.awk" "$hba" >"$new"
if ! cmp -s "$new" "$hba"; then
  before="$(mktemp)"
  temporary+=("$before")
  cat "$hba" >"$before"
  cat "$new" >"$hba"  # the file keeps its owner and mode
  # The server keeps its old rules when the file has a line it cannot read.
  if [ "$(query postgres <<<"SELECT count(*) FROM pg_hba_file_rules WHERE error IS NOT NULL;")" != 0 ]; then
    cat "$before" >"$hba"
    fail "$hba 的新设置有误，已恢复原样：请检查 --listen 的网络。"
  fi
  pg_ctlcluster "$version" "$name" reload
  echo "更改：$hba（角色 $role 可以连接数据库 $database，不能连接别的数据库）"
else
  echo "已有：$hba 中角色 $role 的设置"
fi

# Listening on the network, for as long as a network is let in: on every
# address of this computer; pg_hba.conf alone decides who gets in.
listening="数据库服务器在本机的所有网络地址上接受连接（端口 $port）；能否登录只由 $hba 决定：只有 ${networks[*]} 的电脑可以用角色 $role 的密码登录数据库 $database"
if $restart_needed; then
  query postgres <<<"ALTER SYSTEM SET listen_addresses = '*';"
  echo "重启：数据库集群 $cluster（开始在网络上接受连接）"
  pg_ctlcluster "$version" "$name" restart
  echo "更改：$listening"
elif [ ${#networks[@]} -gt 0 ]; then
  echo "已有：$listening"
fi

socket="$(query postgres <<<"SHOW unix_socket_directories;" | cut -d, -f1 | xargs)"
database_lines() {
  printf '[Database]\nHost=%s\nPort=%s\nName=%s\nUser=%s\nSslMode=require\n' "$1" "$port" "$database" "$role"
}
echo
echo "本机各程序文件夹的 data/program.ini 中写入（本机的程序经服务器的本地套接字连接，数据不经过网络，这条连接不加密）："
database_lines "$socket"
echo "本机上每个使用程序的用户都要在自己的 ~/.pgpass（权限 600）中有 $pgpass 中以 $entry 开头的一行（这次只写入了 $pgpass）。"
for address in "${networks[@]}"; do
  here=""
  if [[ "$address" == *.*/* ]]; then
    for own in $(ip -o -4 addr show 2>/dev/null | awk '{ sub("/.*", "", $4); print $4 }'); do
      if ipv4_in "$own" "$address"; then here="$own"; break; fi
    done
  fi
  echo
  echo "网络 $address 中其他电脑的 data/program.ini 中写入："
  database_lines "${here:-本机在该网络中的地址}"
  echo "并把 $pgpass 中以 $entry 开头的一行复制到那台电脑上使用程序的用户的 ~/.pgpass（权限 600）。"
done
