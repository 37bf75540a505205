#!/usr/bin/env bash
# Configures and builds everything into build/ (or $BUILD_DIR); the program folder is build/bin.
# Arguments go to the build: "--target program_folder" builds the programs only.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# Precompiled headers are large: a small cache evicts them between builds.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
# Relative paths let several checkouts of the tree share cached objects.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Debug}" \
  -DSHOP_DEBUG_INFO="${SHOP_DEBUG_INFO:-ON}" >/dev/null
cmake --build "$build" -j"$(nproc)" "$@"
