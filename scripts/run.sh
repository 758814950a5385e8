#!/bin/sh
# Installs what is missing, builds an optimised Sorvek and starts it.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DSORVEK_TESTS=OFF -DSORVEK_BENCH=OFF >/dev/null
cmake --build build-release -j"$(nproc)" --target sorvek
exec ./build-release/sorvek "$@"
