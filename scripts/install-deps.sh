#!/bin/sh
# Installs the Debian 12 packages Sorvek needs to build, run and test, when
# any of them is missing. Uses sudo when not run as root.
set -eu
PAKKETTEN="build-essential cmake pkg-config gettext
libwxgtk3.2-dev libwxsqlite3-3.2-dev libsqlite3-dev libbotan-2-dev zlib1g-dev
libsecret-1-dev uuid-dev wx3.2-i18n shared-mime-info"
if [ "${1:-}" = "--test" ]; then
    PAKKETTEN="$PAKKETTEN libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
dbus dbus-x11 gnome-keyring git subversion python3 openssl locales
appstream desktop-file-utils openbox x11-utils xdotool
clang libclang-rt-14-dev python3-dbus python3-gi"
fi
ONTBREEKT=""
for p in $PAKKETTEN; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || ONTBREEKT="$ONTBREEKT $p"
done
[ -z "$ONTBREEKT" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing:$ONTBREEKT"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $ONTBREEKT
