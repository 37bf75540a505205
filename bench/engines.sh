#!/usr/bin/env bash
# The day-to-day bars of a shop on both engines in one run: each benchmark
# on the generated shop's file, then on the same shop moved into a database
# on a server.
#   bench/engines.sh <release build folder> "<libpq parameters of a database to manage others from>"
# The programs the benchmarks start connect with those parameters' sslmode
# (libpq's default, "prefer", where they name none): "sslmode=disable" for a
# server without TLS, "sslmode=require" for one set up by scripts/server.sh.
# There the shop's own role may not make databases: name a role that may,
# over the network address with its password in ~/.pgpass, e.g.
# "host=127.0.0.1 user=bench_admin dbname=postgres sslmode=require".
# SHOP_BENCH_FILE may name the shop's file (else each target's generated one).
set -euo pipefail
build="${1:?release build folder}"
server="${2:?libpq parameters, e.g. host=/tmp/pg user=postgres dbname=postgres}"
export QT_QPA_PLATFORM=offscreen
# target, filter: scan to a priced line, a 20-line till commit, a 20-line
# back-office save and the sales panel the main window shows again after it
# (held_ms, what the window waits for), the stock view's first screen, one
# product's stock, and the start to the login window (OstrandOnTheShop's
# toLogin_ms).
benches=(
  "till_sale_bench TillScanToPricedLine"
  "till_commit_bench BM_TillCommit/20"
  "sales_bench BM_SaveTwentyLineDocument"
  "figures_bench SalesPanelAfterSave"
  "stock_view_bench StockViewFirstScreen"
  "stock_bench ^LoadkucunNumber"
  "startup_bench OstrandOnTheShop"
  "kessup_start_bench KessupOnTheShop"
)
for engine in file server; do
  echo "== on the $engine"
  for b in "${benches[@]}"; do
    read -r target filter <<<"$b"
    echo "-- $target $filter"
    if [ "$engine" = server ]; then
      SHOP_BENCH_SERVER="$server" "$build/bench/$target" --benchmark_filter="$filter" 2>&1 | grep -E "[0-9] (ns|us|ms) |ERROR" || true
    else
      env -u SHOP_BENCH_SERVER "$build/bench/$target" --benchmark_filter="$filter" 2>&1 | grep -E "[0-9] (ns|us|ms) |ERROR" || true
    fi
  done
done
echo "load: $(cat /proc/loadavg)"
