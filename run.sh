#!/usr/bin/env bash
# Installs what is missing, builds, and starts Ambrevo4LT in its data folder
# (default ~/Ambrevo4LT, or $AMBREVO_DATA). The database files are created there on first start.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/deps.sh"
"$root/scripts/build.sh"
build="${AMBREVO_BUILD:-$root/build}"
data="${AMBREVO_DATA:-$HOME/Ambrevo4LT}"
mkdir -p "$data"
# Program files (reports, tips, pictures) are refreshed on every start; data files are never touched.
cp -r "$root/resources/." "$data/"
cd "$data"
exec "$build/bin/Ambrevo4LT" "$@"
