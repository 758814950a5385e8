#!/bin/sh
# Installs what is missing, builds the library and every test with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs all tests.
# Tests that need a display run under xvfb-run; the credential-store tests
# start their own D-Bus session and key ring.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh --test
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSORVEK_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$(nproc)"
cd build-asan
ctest --output-on-failure -j"$(nproc)" "$@"
