#!/usr/bin/env bash
# Random input for the till and the back office on a real display (Xvfb with
# openbox): EVENTS keys, scans and clicks per program (default 5000), seeded
# so that a run replays. A program that dies, hangs or leaves a window that
# Esc, Enter, the window manager's close or the operator's password cannot
# close fails the run; each program's log of its events is kept in the
# build's tests/real_display folder.
#
#   tests/real_display/random_input.sh [SEED] [EVENTS]
#
# Needs the build (scripts/build.sh) and scripts/setup.sh's packages.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${BUILD_DIR:-$root/build}"
seed="${1:-$(od -An -N4 -tu4 /dev/urandom | tr -d ' ')}"
events="${2:-5000}"
# shellcheck source=scripts/x_display.sh
. "$root/scripts/x_display.sh"
trap stop_x_display EXIT
start_x_display || exit 1
mkdir -p "$build/tests/real_display"
cd "$build/tests/real_display"
failed=0
for program in Till BackOffice; do
  SHOP_RANDOM_SEED="$seed" SHOP_RANDOM_EVENTS="$events" DISPLAY="$X_DISPLAY" QT_QPA_PLATFORM=xcb \
    XDG_RUNTIME_DIR="$X_RUNTIME_DIR" "$build/tests/real_display_tests" --gtest_also_run_disabled_tests \
    --gtest_filter="RandomInput$program.DISABLED_Run" >"random-input-$program.out" 2>&1
  status=$?
  grep -E "^(Kessup|Ostrand): seed .*events|stuck after|hangs" "random-input-$program.out"
  if [ $status -ne 0 ]; then
    failed=1
    if ! grep -q "PASSED\|FAILED  \]" "random-input-$program.out"; then
      echo "$program ended (status $status) with seed $seed; its last events:"
      tail -n 5 random-input-*-"$seed".log 2>/dev/null | grep -v "^$"
      grep -E "terminate|what\(\)|exception" "random-input-$program.out"
    fi
    echo "replay: $0 $seed $events"
  fi
done
exit $failed
