#!/usr/bin/env bash
# Installs what is missing, builds the programs (no tests or benchmarks), and starts the back
# office from the program folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
BUILD_TYPE="${BUILD_TYPE:-Release}" BUILD_DIR="${BUILD_DIR:-$root/build-release}" "$root/scripts/build.sh" --target program_folder
exec "${BUILD_DIR:-$root/build-release}/bin/Ostrand" "$@"
