#!/usr/bin/env bash
# Runs the simulator on a key script with the example command list and
# compares what it prints with the expected screen dumps. SIMULATOR is the
# command that starts the simulator: its path, after an emulator and its
# options where the simulator is built for another architecture.
# With a file size limit (in bytes) the simulator runs under it, and the
# list file must stay as it was, alone in its folder.
# usage: simulator_test.sh [--file-size-limit BYTES] PLUGIN ROOT SCRIPT EXPECTED SIMULATOR...
set -euo pipefail
limit=
if [ "$1" = --file-size-limit ]; then
  limit=$2
  shift 2
fi
plugin=$1 root=$2 script=$3 expected=$4
simulator=("${@:5}")
here=$(dirname "$0")
rm -rf "$root"
mkdir -p "$root/var/tuxbox/config" "$root/tmp"
cp "$here/../examples/dorvane.xml" "$root/var/tuxbox/config/dorvane.xml"
run=("${simulator[@]}" --no-window --plugin "$plugin" --script "$script")
[ -z "$limit" ] || run=(prlimit "--fsize=$limit" "${run[@]}")
actual=$("${run[@]}")
diff -u "$expected" <(printf '%s\n' "$actual")
if [ -n "$limit" ]; then
  cmp "$here/../examples/dorvane.xml" "$root/var/tuxbox/config/dorvane.xml"
  [ "$(ls -A "$root/var/tuxbox/config")" = dorvane.xml ]
fi
