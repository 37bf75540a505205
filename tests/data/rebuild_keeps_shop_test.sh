#!/usr/bin/env bash
# A rebuild never replaces the shop's database or a template of a program
# folder: a small build of its own with the project's rules for the program
# folder's data (cmake/ProgramData.cmake) and a copy of make_database, so
# that touching the schema and the tool rebuilds nothing else.
#   rebuild_keeps_shop_test.sh <project source folder> <make_database>
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
expect() {  # WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "FAILED: $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}

mkdir "$work/src"
cp "$source_dir/data/schema.sql" "$work/src/"
cp -r "$source_dir/data/templates" "$work/src/"
cp "$2" "$work/make_database"
cat >"$work/src/CMakeLists.txt" <<TEXT
cmake_minimum_required(VERSION 3.21)
project(program_data_test NONE)
include($source_dir/cmake/ProgramData.cmake)
deliver_program_data(FOLDER \${CMAKE_BINARY_DIR}/bin SCHEMA \${CMAKE_SOURCE_DIR}/schema.sql
  TEMPLATES \${CMAKE_SOURCE_DIR}/templates MAKE_DATABASE $work/make_database)
TEXT
cmake -S "$work/src" -B "$work/build" -G Ninja >/dev/null
build() { cmake --build "$work/build" 2>&1; }
build >/dev/null
data="$work/build/bin/data"
fresh="$work/build/delivered/data.mdb"
template="销售单格式/销售单-简单.fr3"
expect "a new folder gets the delivered database" "" "$(cmp "$fresh" "$data/data.mdb" 2>&1)"
expect "a new folder gets the templates" "" "$(diff -r "$work/src/templates" "$data" -x data.mdb 2>&1)"

# The shop works: its database, its log and one of its templates are its own now.
printf 'sales of the shop' >>"$data/data.mdb"
printf 'sales still in the log' >"$data/data.mdb-wal"
printf '<!-- the shop header -->' >>"$data/$template"
shop_sum="$(md5sum "$data/data.mdb" "$data/$template" "$data/data.mdb-wal")"
fresh_time="$(stat -c %y "$fresh")"
sleep 1
touch "$work/src/schema.sql" "$work/make_database" "$work/src/templates/$template"
build >/dev/null
expect "a rebuild after the layout changed leaves the shop's files" "$shop_sum" "$(md5sum "$data/data.mdb" "$data/$template" "$data/data.mdb-wal")"
expect "the build tree's delivered database is made again" remade "$([ "$(stat -c %y "$fresh")" != "$fresh_time" ] && echo remade || echo kept)"

# What the folder lacks is placed again, and nothing else.
rm "$data/data.mdb" "$data/data.mdb-wal" "$data/其他格式/商品标签.fr3"
build >/dev/null
expect "a missing database is placed" "" "$(cmp "$fresh" "$data/data.mdb" 2>&1)"
expect "a missing template is placed" "" "$(cmp "$work/src/templates/其他格式/商品标签.fr3" "$data/其他格式/商品标签.fr3" 2>&1)"
expect "the shop's template stays" "$(sed -n 2p <<<"$shop_sum")" "$(md5sum "$data/$template")"
expect "no partial copy is left" "" "$(find "$data" -name '*.part')"

# A program stopped while it wrote leaves its log beside the file (a close
# without a checkpoint leaves it as a stop does), and the file goes. The
# delivered database placed there never takes that log for its own: the
# log is set aside whole, and the build says so.
sqlite3 "$data/data.mdb" ".dbconfig no_ckpt_on_close on" "PRAGMA journal_mode=WAL" "insert into 商品表(商品编号) values ('旧店的货')" >/dev/null
log_sum="$(md5sum <"$data/data.mdb-wal")"
rm "$data/data.mdb"
said="$(build)"
expect "the database is placed as delivered" "" "$(cmp "$fresh" "$data/data.mdb" 2>&1)"
expect "no journal lies beside it" "" "$(find "$data" -name 'data.mdb-*' ! -name '*.stale-*')"
expect "the log is kept aside whole" "$log_sum" "$(cat "$data"/data.mdb-wal.stale-* | md5sum)"
expect "the build says so" said \
  "$(tr -s '\n ' ' ' <<<"$said" | grep -q 'data.mdb-wal lay beside no database' && echo said || echo silent)"
expect "the placed database holds no product of the old shop" 0 "$(sqlite3 "$data/data.mdb" "select count(*) from 商品表")"

[ "$failures" -eq 0 ] || exit 1
echo "ok"
