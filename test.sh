#!/usr/bin/env bash
# Checks the layers, installs what is missing, builds the sanitizer configurations and runs
# every test.
set -euo pipefail
cd "$(dirname "$0")"
tests/check-layers.sh
./setup.sh
jobs=$(nproc)
cmake --preset test >/dev/null
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"
# The tests of threaded code (labelled tsan) again under ThreadSanitizer; only those are built
# in this configuration.
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"
