#!/bin/sh
# Runs a command with a window manager (openbox) on the current display, as
# a desktop user has one: it places, decorates and stacks the windows.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# Ready once it announces itself on the root window.
i=0
while [ $i -lt 100 ] && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    sleep 0.05
    i=$((i + 1))
done
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $rc
