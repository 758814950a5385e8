#!/bin/sh
# Builds the libFuzzer targets (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, build-fuzz) and runs each for longer than the
# test command does: SEKONDEN seconds each (default 120), with a growing
# corpus per target in build-fuzz/corpus/<name> next to the seeds in
# tests/fuzz/corpus/<name>. A crash or a failed property leaves its input in
# build-fuzz/artefacten/; make it a row of the target's unit-test table.
#   scripts/fuzz.sh [target-name ...]
set -eu
cd "$(dirname "$0")/.."
SEKONDEN="${SEKONDEN:-120}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVEK_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)"
mkdir -p build-fuzz/artefacten
DOELEN="$*"
[ -z "$DOELEN" ] && DOELEN=$(ls tests/fuzz/corpus)
for doel in $DOELEN; do
    mkdir -p "build-fuzz/corpus/$doel"
    echo "== fuzz_$doel ($SEKONDEN s)"
    build-fuzz/tests/fuzz/fuzz_"$doel" -max_total_time="$SEKONDEN" -max_len=4096 -timeout=20 \
        -artifact_prefix=build-fuzz/artefacten/ "build-fuzz/corpus/$doel" "tests/fuzz/corpus/$doel"
done
