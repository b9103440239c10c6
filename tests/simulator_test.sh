#!/usr/bin/env bash
# Runs the simulator on a key script with the example command list and
# compares what it prints with the expected screen dumps.
# With a file size limit (in bytes) the simulator runs under it, and the
# list file must stay as it was, alone in its folder.
# usage: simulator_test.sh SIMULATOR PLUGIN ROOT SCRIPT EXPECTED [FILE_SIZE_LIMIT]
set -euo pipefail
simulator=$1 plugin=$2 root=$3 script=$4 expected=$5 limit=${6:-}
here=$(dirname "$0")
rm -rf "$root"
mkdir -p "$root/var/tuxbox/config" "$root/tmp"
cp "$here/../examples/dorvane.xml" "$root/var/tuxbox/config/dorvane.xml"
run=("$simulator" --no-window --plugin "$plugin" --script "$script")
[ -z "$limit" ] || run=(prlimit "--fsize=$limit" "${run[@]}")
actual=$("${run[@]}")
diff -u "$expected" <(printf '%s\n' "$actual")
if [ -n "$limit" ]; then
  cmp "$here/../examples/dorvane.xml" "$root/var/tuxbox/config/dorvane.xml"
  [ "$(ls -A "$root/var/tuxbox/config")" = dorvane.xml ]
fi
