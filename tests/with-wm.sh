#!/bin/sh
# Runs a command with a window manager (openbox) on the current display, as
# a desktop user has one: it places, decorates and stacks the windows.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# Ready once it announces itself on the root window (the limit of a minute
# only ends a run whose window manager never starts).
i=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    i=$((i + 1))
    if [ $i -gt 1200 ] || ! kill -0 "$wm" 2>/dev/null; then
        echo "the window manager did not start" >&2
        kill "$wm" 2>/dev/null
        exit 1
    fi
    sleep 0.05
done
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
