#!/bin/sh
# The plug-in's sources compile with nothing of the stand-in in reach: only
# the host's interface (host/), the plug-in's own folders and libsigc++'s
# headers lie on the include path.
# host_alone_test.sh SOURCE_DIR COMPILER [FLAG...] -- SOURCE...
set -eu
src=$1
compiler=$2
shift 2
flags=""
while [ "$1" != "--" ]; do
  flags="$flags $1"
  shift
done
shift
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
for folder in host plugin store runner paths; do cp -R "$src/$folder" "$tree/"; done
status=0
for source in "$@"; do
  inside=${source#"$src"/}
  # shellcheck disable=SC2086 # the flags are words of their own
  if ! "$compiler" -std=c++17 -fsyntax-only -Wall -Wextra -Werror $flags -I "$tree" "$tree/$inside"; then
    echo "$inside needs more than the host's interface" >&2
    status=1
  fi
done
exit $status
