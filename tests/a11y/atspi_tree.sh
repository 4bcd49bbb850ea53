#!/bin/sh
# atspi_tree.sh PROGRAM WORKDIR: runs atspi_tree.py on an X server of its
# own (xvfb-run) with a session bus of its own (dbus-run-session), where the
# accessibility bus starts when asked for. Exit 77 (skipped) when these are
# not installed.
here=$(dirname "$0")
for tool in xvfb-run dbus-run-session /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
exec timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" \
    dbus-run-session -- /usr/bin/python3 "$here/atspi_tree.py" "$1" "$2"
