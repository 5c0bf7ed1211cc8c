#!/usr/bin/env bash
# Installs what is missing, builds, and runs the sample title headless.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
jobs=$(nproc)
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$jobs"
echo
echo "Built (build/dev):"
find build/dev -maxdepth 4 -type f \( -name '*.a' -o -name '*.so' -o -perm -u+x \) \
  ! -path '*/CMakeFiles/*' | sort | sed 's/^/  /'
echo
echo "The game module and the host program do not exist yet, so there is no title to run:"
echo "this build holds the common library (memory, maths, core) and its tests only."
