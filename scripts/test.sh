#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: under the offscreen
# platform, except the real-display tests, which get an X display of their
# own (Xvfb with a window manager) for the run. The tests run twice: on
# database files, then on a throw-away PostgreSQL server that the script
# makes for the run and removes after it, failed or not.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"
# shellcheck source=scripts/x_display.sh
. "$root/scripts/x_display.sh"
# shellcheck source=scripts/test_server.sh
. "$root/scripts/test_server.sh"
trap 'stop_x_display; stop_test_server' EXIT
start_x_display
start_test_server
cd "$build"
# CTest hands the display to the tests labelled real-display alone (their
# ENVIRONMENT, tests/real_display); every other test stays offscreen.
SHOP_TEST_DISPLAY="$X_DISPLAY" SHOP_TEST_RUNTIME_DIR="$X_RUNTIME_DIR" \
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
# The same tests on the server: each makes its shop database there. A test
# spends much of its time waiting on the server's answers, so twice as many
# run at once.
SHOP_TEST_POSTGRES="$TEST_SERVER" SHOP_TEST_DISPLAY="$X_DISPLAY" SHOP_TEST_RUNTIME_DIR="$X_RUNTIME_DIR" \
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(($(nproc) * 2))"
