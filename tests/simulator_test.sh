#!/usr/bin/env bash
# Runs the simulator on a key script with the example command list, or the
# list given, and compares what it prints with the expected screen dumps.
# SIMULATOR is the command that starts the simulator: its path, after an
# emulator and its options where the simulator is built for another
# architecture. It runs with no language set but the one given with --env.
# With a file size limit (in bytes) the simulator runs under it, and the
# list file must stay as it was, alone in its folder.
# usage: simulator_test.sh [--file-size-limit BYTES] [--list FILE] [--env NAME=VALUE]...
#                          PLUGIN ROOT SCRIPT EXPECTED SIMULATOR...
set -euo pipefail
here=$(dirname "$0")
limit=
list=$here/../examples/dorvane.xml
environment=(-u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG)
while [ $# -gt 0 ]; do
  case $1 in
    --file-size-limit) limit=$2 ;;
    --list) list=$2 ;;
    --env) environment+=("$2") ;;
    *) break ;;
  esac
  shift 2
done
plugin=$1 root=$2 script=$3 expected=$4
simulator=("${@:5}")
rm -rf "$root"
mkdir -p "$root/var/tuxbox/config" "$root/tmp"
cp "$list" "$root/var/tuxbox/config/dorvane.xml"
run=(env "${environment[@]}" "${simulator[@]}" --no-window --plugin "$plugin" --script "$script")
[ -z "$limit" ] || run=(prlimit "--fsize=$limit" "${run[@]}")
actual=$("${run[@]}")
diff -u "$expected" <(printf '%s\n' "$actual")
if [ -n "$limit" ]; then
  cmp "$list" "$root/var/tuxbox/config/dorvane.xml"
  [ "$(ls -A "$root/var/tuxbox/config")" = dorvane.xml ]
fi
