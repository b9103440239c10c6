#!/bin/bash
# The plug-in's calls into the host are those that the device build's list
# of imports names: of the symbols that the stand-in defines, the list and
# the plug-in built here need the same ones. A new call into the host thus
# fails here too, not only in the device build's check.
# host_imports_test.sh NM LIST PLUGIN HOST_LIBRARY
set -euo pipefail
nm=$1
list=$2
plugin=$3
host=$4
defined=$(mktemp)
trap 'rm -f "$defined"' EXIT
"$nm" -D --defined-only --format=just-symbols "$host" | LC_ALL=C sort -u >"$defined"
host_symbols() { grep -v '@' | LC_ALL=C sort -u | LC_ALL=C comm -12 - "$defined"; }
listed=$(host_symbols <"$list")
needed=$("$nm" -D --undefined-only --format=just-symbols "$plugin" | host_symbols)
if [ "$listed" != "$needed" ]; then
  echo "the host's symbols that the plug-in needs differ from $list (- listed there, + needed now):" >&2
  diff -u --label "$list" --label "needed by $plugin" <(echo "$listed") <(echo "$needed") | c++filt >&2 || true
  exit 1
fi
