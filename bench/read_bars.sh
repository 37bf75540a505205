#!/usr/bin/env bash
# The reads a person waits for on a large shop, on its file then on the
# same shop moved to a server, in one run: the full stock view's first open,
# the picker narrowed by a brand and over a whole warehouse, and the sales
# panel's figures at the start and after a save. Each benchmark runs in a
# process of its own pinned to two cores, so that a "first" figure is a
# fresh process's and the server's own processes have the other cores; the
# 1-minute load is printed beside each figure, as the machine is shared.
#   bench/read_bars.sh <release build folder> "<libpq parameters>" [cores]
# The libpq parameters name a database to manage others from, as for
# bench/engines.sh; SHOP_BENCH_FILE names the shop's file (make_shop's).
# cores: the two cores to pin to (taskset's list), 0,1 unless given.
set -euo pipefail
build="${1:?release build folder}"
server="${2:?libpq parameters, e.g. host=127.0.0.1 port=5432 user=postgres dbname=postgres}"
cores="${3:-0,1}"
export QT_QPA_PLATFORM=offscreen
# Each runs three times in its process, once through each time: the first
# is the fresh process's first call (the file's pages not yet mapped, the
# server's link not yet made) unless the benchmark reads once before it
# times (LowStockCount, SalesPanelAfterSave); the two after it are warm.
runs=(
  "stock_view_bench ^StockViewEverythingFirstOpenInTheBackOffice(/|$)"
  "stock_view_bench ^StockViewEverythingEngineOnly(/|$)"
  "picker_bench ^PickerSearchByBrandFirstScreen(/|$)"
  "picker_bench ^PickerSearchByBrand(/|$)"
  "picker_bench ^PickerWholeWarehouseFirstScreen(/|$)"
  "figures_bench ^LowStockCountInAFreshProcess(/|$)"
  "figures_bench ^LowStockCount(/|$)"
  "figures_bench ^SalesPanelAtStart(/|$)"
  "figures_bench ^SalesPanelAfterSave(/|$)"
)
for engine in file server; do
  echo "== on the $engine"
  for r in "${runs[@]}"; do
    read -r target filter <<<"$r"
    args=(--benchmark_filter="$filter" --benchmark_min_time=0 --benchmark_repetitions=3)
    if [ "$engine" = server ]; then
      out=$(SHOP_BENCH_SERVER="$server" taskset -c "$cores" "$build/bench/$target" "${args[@]}" 2>&1 || true)
    else
      out=$(env -u SHOP_BENCH_SERVER taskset -c "$cores" "$build/bench/$target" "${args[@]}" 2>&1 || true)
    fi
    load=$(cut -d' ' -f1 /proc/loadavg)
    printf '%s\n' "$out" | grep -E "[0-9] (ns|us|ms) |ERROR" | grep -vE "_(mean|median|stddev|cv) " |
      sed "s/\$/  load $load/" || true
  done
done
