#!/usr/bin/env bash
# Line coverage of what each fuzz target exists to test: its replay driver, built with Clang's
# source-based coverage (the coverage preset), runs over its committed corpus, and llvm-cov
# reports the lines reached in the sources the target names (COVERS of gt_add_fuzzer).
#   tests/fuzz/coverage.sh [--runs] [target name filter]
# --runs adds what the long runs found (build/fuzz/corpus/<target>). Per target, the figures of
# each source and the lines never reached are written to build/coverage/<target>.txt.
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=0
if [ "${1:-}" = "--runs" ]; then
  runs=1
  shift
fi
filter=${1:-}
./setup.sh
cmake --preset coverage >/dev/null
list=build/coverage/fuzzers.txt
targets=()
while IFS='|' read -r target _; do
  [ -n "$target" ] || continue
  if [ -z "$filter" ] || [[ "$target" == *"$filter"* ]]; then targets+=("${target}_replay"); fi
done <"$list"
[ ${#targets[@]} -gt 0 ] || { echo "coverage: no target matches '$filter'" >&2; exit 1; }
cmake --build --preset coverage -j 4 --target "${targets[@]}" >/dev/null

out=build/coverage/profiles
mkdir -p "$out"
printf '%-18s %7s %7s %7s\n' target lines missed cover
while IFS='|' read -r target corpus _ _ covers; do
  [ -n "$target" ] || continue
  if [ -n "$filter" ] && [[ "$target" != *"$filter"* ]]; then continue; fi
  bin=$(find build/coverage -type f -name "${target}_replay" -perm -u+x | head -n 1)
  rm -f "$out/$target".*
  inputs=("$corpus")
  if [ $runs -eq 1 ] && [ -d "build/fuzz/corpus/$target" ]; then
    inputs+=("build/fuzz/corpus/$target")
  fi
  if ! LLVM_PROFILE_FILE="$out/$target.%p.profraw" "$bin" "${inputs[@]}" >/dev/null 2>&1; then
    echo "coverage: $target failed on its corpus" >&2
    exit 1
  fi
  llvm-profdata-14 merge -sparse "$out/$target".*.profraw -o "$out/$target.profdata"
  IFS=',' read -r -a files <<<"$covers"
  # Shared libraries of the build (the device stand-in) carry coverage of their own.
  objects=()
  for lib in $(ldd "$bin" | awk -v b="$PWD/build/coverage/" 'index($3, b) == 1 { print $3 }'); do
    objects+=(-object "$lib")
  done
  report=$(llvm-cov-14 report "$bin" "${objects[@]}" -instr-profile="$out/$target.profdata")
  # Lines and missed lines summed over the covered sources. A source the target does not link
  # is named: its lines are all unreached, but llvm-cov cannot count them.
  echo "$report" | awk -v t="$target" -v want="${files[*]}" '
    BEGIN { n = split(want, w, " ") }
    {
      for (i = 1; i <= n; ++i) {
        if ($1 == w[i] || substr($1, length($1) - length(w[i])) == "/" w[i]) {
          lines += $8; missed += $9; seen[i] = 1
        }
      }
    }
    END {
      absent = ""
      for (i = 1; i <= n; ++i) if (!seen[i]) absent = absent " " w[i]
      printf "%-18s %7d %7d %6.1f%%%s\n", t, lines, missed,
        lines ? 100 * (lines - missed) / lines : 0, absent != "" ? "  not linked:" absent : ""
    }'
  patterns=(-e Filename)
  for f in "${files[@]}"; do patterns+=(-e "$f"); done
  {
    echo "$report" | grep -F "${patterns[@]}"
    llvm-cov-14 show "$bin" "${objects[@]}" -instr-profile="$out/$target.profdata" \
      -show-line-counts | awk -v want="${files[*]}" '
        BEGIN { n = split(want, w, " ") }
        /^\/.*:$/ {
          keep = 0
          for (i = 1; i <= n; ++i) if (index($0, "/" w[i] ":") == length($0) - length(w[i]) - 1) keep = 1
          if (keep) print "\n" $0
          next
        }
        keep && /^ *[0-9]+\| *0\|/'
  } >"build/coverage/$target.txt"
done <"$list"
