#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: under the offscreen
# platform, except the real-display tests, which get an X display of their
# own (Xvfb with a window manager) for the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build="${BUILD_DIR:-$root/build}"
# shellcheck source=scripts/x_display.sh
. "$root/scripts/x_display.sh"
trap stop_x_display EXIT
start_x_display
cd "$build"
# CTest hands the display to the tests labelled real-display alone (their
# ENVIRONMENT, tests/real_display); every other test stays offscreen.
SHOP_TEST_DISPLAY="$X_DISPLAY" SHOP_TEST_RUNTIME_DIR="$X_RUNTIME_DIR" \
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
