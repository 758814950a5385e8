#!/bin/sh
# Builds a probe program that must not build and checks that it fails for
# the expected reason: every further argument is an extended regular
# expression that the build output must match.
#   verwacht_fout.sh <build folder> <target> <regex>...
set -u
map=$1
doel=$2
shift 2
uitvoer=$(cmake --build "$map" --target "$doel" 2>&1)
if [ $? -eq 0 ]; then
    echo "$doel was built, but must fail:"
    echo "$uitvoer"
    exit 1
fi
for patroon in "$@"; do
    if ! printf '%s\n' "$uitvoer" | grep -Eq -- "$patroon"; then
        echo "$doel failed, but not with /$patroon/:"
        echo "$uitvoer"
        exit 1
    fi
done
echo "$doel fails as expected"
