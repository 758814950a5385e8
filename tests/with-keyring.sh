#!/bin/sh
# Runs a test program in a private D-Bus session with a freshly unlocked
# gnome-keyring (Secret Service) whose key ring lives in a temporary folder.
set -eu
if [ -z "${SORVEK_IN_DBUS:-}" ]; then
    SORVEK_IN_DBUS=1 exec dbus-run-session -- "$0" "$@"
fi
root=$(mktemp -d)
# gnome-keyring-daemon --unlock prints no pid: never "kill 0" (the whole
# process group, the test runner included).
trap 'if [ -n "${GNOME_KEYRING_PID:-}" ]; then kill "$GNOME_KEYRING_PID" 2>/dev/null || true; fi; rm -rf "$root"' EXIT
mkdir -p "$root/data" "$root/runtime"
chmod 700 "$root/runtime"
export XDG_DATA_HOME="$root/data" XDG_RUNTIME_DIR="$root/runtime" HOME="$root"
export SORVEK_KEEP_RUNTIME_DIR=1
eval "$(printf 'test' | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL GNOME_KEYRING_PID 2>/dev/null || true
"$@"
