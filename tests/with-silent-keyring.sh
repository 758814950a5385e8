#!/bin/sh
# Runs a test program in a private D-Bus session whose Secret Service is the
# stand-in tests/stille_sleutelring.py: a locked key ring whose prompts never
# answer. The stand-in's record of the calls it got is named in
# SORVEK_STILLE_SLEUTELRING_LOG.
set -eu
if [ -z "${SORVEK_IN_DBUS:-}" ]; then
    SORVEK_IN_DBUS=1 exec dbus-run-session -- "$0" "$@"
fi
root=$(mktemp -d)
trap 'if [ -n "${dienst:-}" ]; then kill "$dienst" 2>/dev/null || true; fi; rm -rf "$root"' EXIT
export SORVEK_STILLE_SLEUTELRING_LOG="$root/oproepen"
: >"$SORVEK_STILLE_SLEUTELRING_LOG"
/usr/bin/python3 "$(dirname "$0")/stille_sleutelring.py" "$SORVEK_STILLE_SLEUTELRING_LOG" &
dienst=$!
i=0
until grep -q '^ready$' "$SORVEK_STILLE_SLEUTELRING_LOG"; do
    i=$((i + 1))
    if [ "$i" -gt 600 ] || ! kill -0 "$dienst" 2>/dev/null; then
        echo "the stand-in Secret Service did not start" >&2
        exit 1
    fi
    sleep 0.1
done
rc=0
"$@" || rc=$?
if [ "$rc" -ne 0 ]; then
    echo "Calls the stand-in Secret Service received:" >&2
    cat "$SORVEK_STILLE_SLEUTELRING_LOG" >&2
fi
exit "$rc"
