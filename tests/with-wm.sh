#!/bin/sh
# Runs a command with a window manager (openbox) on the current display, as
# a desktop user has one: it places, decorates and stacks the windows.
set -u
log=$(mktemp)
# Ready once it announces itself on the root window. One that ends before
# that (seen once on a busy machine, without a word) is started again, up to
# three times; the limit of a minute only ends a run whose manager hangs.
poging=0
while :; do
    poging=$((poging + 1))
    openbox --sm-disable >"$log" 2>&1 &
    wm=$!
    i=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
        i=$((i + 1))
        if ! kill -0 "$wm" 2>/dev/null; then
            break
        fi
        if [ $i -gt 1200 ]; then
            echo "the window manager did not start" >&2
            kill "$wm" 2>/dev/null
            rm -f "$log"
            exit 1
        fi
        sleep 0.05
    done
    kill -0 "$wm" 2>/dev/null && break
    wait "$wm" 2>/dev/null
    if [ $poging -ge 3 ]; then
        echo "the window manager did not start:" >&2
        cat "$log" >&2
        rm -f "$log"
        exit 1
    fi
done
rm -f "$log"
# Tests that hold the manager up (to see a window shown before it framed
# it) find it here.
SORVEK_WM_PID=$wm "$@"
rc=$?
# A test that ended while it held the manager stopped leaves it so: it is
# let go first, or it would never take the end.
kill -CONT "$wm" 2>/dev/null
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
