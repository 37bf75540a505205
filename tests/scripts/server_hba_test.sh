#!/usr/bin/env bash
# scripts/server_hba.awk, the part of scripts/server.sh that writes
# pg_hba.conf: the server reads that file in order and the first matching
# line decides, so what matters is which lines come before which.
set -euo pipefail
awk_file="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

write() {  # FILE KEY ALLOW-LINES: runs the script's rewrite of FILE in place
  awk -v key="$2" -v allow="$3" -f "$awk_file" "$1" >"$work/out"
  mv "$work/out" "$1"
}
allow_for() { printf 'local   %s   %s                      scram-sha-256' "$1" "$2"; }
# The first line of FILE that decides for a local connection of ROLE to DATABASE.
decides() {
  awk -v d="$2" -v r="$3" '$1 == "local" && ($2 == d || $2 == "all") && ($3 == r || $3 == "all") { print $NF; exit }' "$1"
}
expect() {  # WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then echo "FAILED: $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}

cat >"$work/fresh" <<'TEXT'
# comment of the package

local   all             postgres                                peer
local   all             all                                     peer
TEXT

# One database, then the same run again, then a second database of the same
# role, then a database of another role.
hba="$work/hba"
cp "$work/fresh" "$hba"
write "$hba" shop/shop "$(allow_for shop shop)"
cp "$hba" "$work/once"
write "$hba" shop/shop "$(allow_for shop shop)"
expect "a second run leaves the file as it was" "" "$(cmp -s "$hba" "$work/once" || echo changed)"
write "$hba" second/shop "$(allow_for second shop)"
write "$hba" other/clerk "$(allow_for other clerk)"
while read -r database role outcome; do
  expect "$role to $database" "$outcome" "$(decides "$hba" "$database" "$role")"
done <<'TEXT'
shop    shop   scram-sha-256
second  shop   scram-sha-256
other   shop   reject
postgres shop  reject
other   clerk  scram-sha-256
shop    clerk  reject
shop    anyone peer
TEXT
expect "the package's lines stay after the script's" "local   all             postgres                                peer" \
  "$(grep -A1 -x '' "$hba" | tail -n 1)"

# Files written by earlier runs: the reject inside the database's block, and
# a second database's block written inside the first's marks.
cat >"$hba" <<'TEXT'
# scripts/server.sh: shop/shop (begin)
# scripts/server.sh: second/shop (begin)
local   second   shop                      scram-sha-256
local   all   shop                      reject
# scripts/server.sh: second/shop (end)

local   shop   shop                      scram-sha-256
local   all   shop                      reject
# scripts/server.sh: shop/shop (end)

local   all             all                                     peer
TEXT
write "$hba" shop/shop "$(allow_for shop shop)"
expect "the first database after repair" scram-sha-256 "$(decides "$hba" shop shop)"
expect "the second database after repair" scram-sha-256 "$(decides "$hba" second shop)"
expect "another database after repair" reject "$(decides "$hba" postgres shop)"
expect "each mark once" 6 "$(grep -c '^# scripts/server.sh: ' "$hba")"

if [ "$failures" -ne 0 ]; then cat "$hba"; exit 1; fi
echo "pg_hba.conf lines: all cases passed"
