#!/bin/sh
# Installs what is missing, builds the library and every test with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs all tests.
# Tests that need a display run under xvfb-run; the credential-store tests
# start their own D-Bus session and key ring. Then the libFuzzer targets are
# built with clang (build-fuzz) and each runs a short fixed number of inputs
# (SORVEK_GEEN_FUZZ=1 skips them; scripts/fuzz.sh runs them for longer).
# Both builds treat a warning in our own code as an error (SORVEK_WERROR).
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh --test
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DSORVEK_SANITIZE=ON -DSORVEK_WERROR=ON >/dev/null
cmake --build build-asan -j"$(nproc)"
(cd build-asan && ctest --output-on-failure -j"$(nproc)" "$@")
if [ "${SORVEK_GEEN_FUZZ:-0}" != 1 ]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVEK_FUZZ=ON \
        -DSORVEK_WERROR=ON >/dev/null
    cmake --build build-fuzz -j"$(nproc)"
    (cd build-fuzz && ctest --output-on-failure -j"$(nproc)")
fi
