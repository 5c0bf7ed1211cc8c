#!/usr/bin/env bash
# Checks the layers, installs what is missing, builds the sanitizer configuration and runs every
# test.
set -euo pipefail
cd "$(dirname "$0")"
tests/check-layers.sh
./setup.sh
jobs=$(nproc)
cmake --preset test >/dev/null
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"
