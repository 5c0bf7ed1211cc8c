#!/usr/bin/env bash
# The layer check (./test.sh runs it first). Fails, naming the file, the line and the rule, when
#   1. a file includes a header of a higher layer. Layers, bottom to top, by a file's top folder:
#        device < common < engine < game < host
#      tools/, tests/ and bench/ stand outside the layers and may include any of them;
#   2. a file includes a header private to another folder. A header that a file of its own
#      folder includes by its bare name ("IO_Lzma.h", found beside that file) is private to the
#      folder; every public header is included by its folder path ("io/IO_File.h"), also at home;
#   3. the folders of the layers include each other in a cycle. Each folder is built as one
#      target, so a cycle between folders is a cycle between targets.
# The declared exceptions: the two places where the design makes the common library open files
# through io::File, the XML document's file side with its writer and the text table's loader.
# Each is a small target of its own above engine_io (common_xml_file, common_texttable).
set -euo pipefail
cd "$(dirname "$0")/.."

exceptions="common/xml/DocumentFile.cpp>engine/io/IO_File.h
common/xml/Writer.cpp>engine/io/IO_File.h
common/core/TextTableFile.cpp>engine/io/IO_File.h"

folders=(device common engine game host tools tests bench)
present=()
for folder in "${folders[@]}"; do
  [ -d "$folder" ] && present+=("$folder")
done
# Where an include path is looked up after the including file's own folder, as the build does.
roots="common engine game tools tests $(find device host -type d -name include 2>/dev/null | sort)"

sources=$(find "${present[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) | sort)
includes=$(echo "$sources" | xargs grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' ||
  true)

report=$(
  {
    echo "$sources" | sed 's/^/FILE /'
    echo "$includes" | sed 's/^/INCLUDE /'
  } | awk -v roots="$roots" -v exceptions="$exceptions" '
    function layer(path,   top) {
      top = path; sub(/\/.*/, "", top)
      return (top in rank) ? rank[top] : -1
    }
    function folder(path) { sub(/\/[^\/]*$/, "", path); return path }
    BEGIN {
      split("device common engine game host", names, " ")
      for (i = 1; i <= 5; i++) rank[names[i]] = i
      nroots = split(roots, root, " ")
      n = split(exceptions, pairs, "\n")
      for (i = 1; i <= n; i++) allowed[pairs[i]] = 1
    }
    $1 == "FILE" { exists[$2] = 1; next }
    $1 == "INCLUDE" {
      record = substr($0, 9)
      file = record; sub(/:.*/, "", file)
      rest = substr(record, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      name = rest; sub(/^[^<"]*[<"]/, "", name); sub(/[>"].*$/, "", name)
      target = ""
      if (exists[folder(file) "/" name]) {
        target = folder(file) "/" name
        if (name !~ /\//) private[target] = folder(file)
      } else {
        for (i = 1; i <= nroots && target == ""; i++)
          if (exists[root[i] "/" name]) target = root[i] "/" name
      }
      if (target == "") next
      count++
      from[count] = file; to[count] = target; at[count] = line; written[count] = name
    }
    END {
      for (k = 1; k <= count; k++) {
        file = from[k]; target = to[k]; where = file ":" at[k] ": includes \"" written[k] "\""
        if ((target in private) && folder(file) != private[target]) {
          print where ", private to " private[target] " (its files include it by its bare" \
            " name): use the folder'"'"'s public headers"
          continue
        }
        if (layer(file) < 0 || (file ">" target) in allowed) continue
        if (layer(target) > layer(file)) {
          print where " (" names[layer(target)] "), a higher layer than " \
            names[layer(file)] ": device < common < engine < game < host"
        }
        else if (layer(target) == layer(file) && folder(file) != folder(target))
          print "EDGE " folder(target) " " folder(file)
      }
    }'
)

failed=0
violations=$(echo "$report" | grep -v '^EDGE ' | grep -v '^$' || true)
if [ -n "$violations" ]; then
  echo "$violations" >&2
  failed=1
fi
# tsort names the folders of a cycle on standard error.
if ! loop=$(echo "$report" | sed -n 's/^EDGE //p' | tsort 2>&1 >/dev/null); then
  echo "folders that include each other in a cycle (their targets cannot link one way):" >&2
  echo "$loop" | awk '/input contains a loop/ { if (cycle != "") print "  " cycle; cycle = ""; next }
    { sub(/^tsort: /, ""); cycle = cycle (cycle == "" ? "" : " -> ") $0 }
    END { if (cycle != "") print "  " cycle }' | awk '!seen[$0]++' >&2
  failed=1
fi
if [ "$failed" -ne 0 ]; then
  echo "layer check failed (rules: tests/check-layers.sh)" >&2
  exit 1
fi
echo "layer check: $(echo "$sources" | wc -l) files, no upward include, no private header" \
  "used from outside, no cycle between folders"
