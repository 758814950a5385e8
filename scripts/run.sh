#!/bin/sh
# Installs what is missing, builds an optimised Sorvek and starts it.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DSORVEK_TESTS=OFF -DSORVEK_BENCH=OFF >/dev/null
cmake --build build-release -j"$(nproc)" --target sorvek
# GTK's file chooser asks GLib for the type of every file it lists, and GLib
# opens a file whose name gives no certain type to read its head; with the
# .dbso type known it never opens a database for that. The build compiles
# the .dbso type into build-release/share/mime: put it first
# (GLib's defaults follow when the variable is not set).
XDG_DATA_DIRS="$PWD/build-release/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
export XDG_DATA_DIRS
exec ./build-release/sorvek "$@"
