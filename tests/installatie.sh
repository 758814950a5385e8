#!/bin/sh
# Installs the built program into a temporary root and checks what a Linux
# desktop reads of it: the menu entry, the AppStream description, the MIME
# type of .dbso files, the icons and the catalogues; then extracts the
# translation templates.
#   installatie.sh BUILD_DIR
set -eu
bouw="$1"
wortel="$(mktemp -d)"
trap 'rm -rf "$wortel"' EXIT
fout() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$wortel" cmake --install "$bouw" --prefix /usr >/dev/null
share="$wortel/usr/share"
id=nl.velmora.Sorvek

[ -x "$wortel/usr/bin/sorvek" ] || fout "program not installed"
desktop-file-validate "$share/applications/$id.desktop" || fout "desktop entry"
grep -q '^MimeType=application/x-sorvek-database;$' "$share/applications/$id.desktop" \
    || fout "desktop entry does not open .dbso files"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || fout "AppStream metainfo"

# The MIME database built from our definition maps *.dbso to our type.
XDG_DATA_DIRS="$share" update-mime-database "$share/mime" || fout "MIME definition"
grep -q 'application/x-sorvek-database:\*\.dbso' "$share/mime/globs2" || fout "*.dbso not mapped"

for n in 16 22 24 32 48 64 128 256; do
    png="$share/icons/hicolor/${n}x${n}/apps/$id.png"
    [ -f "$png" ] || fout "icon $n missing"
    # PNG width and height are the big-endian words at bytes 16..23.
    maat="$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //')"
    [ "$maat" = "$n $n" ] || fout "icon $n is not ${n}x${n} ($maat)"
done
ls "$share/Velmora/Sorvek/locale"/*/LC_MESSAGES/Sorvek.mo >/dev/null || fout "catalogues"

cmake --build "$bouw" --target pot >/dev/null || fout "pot target"
for domein in Velmoradesktop Sorvek; do
    pot="$bouw/po/$domein.pot"
    [ "$(grep -c '^msgid "..*"' "$pot")" -gt 20 ] || fout "$domein.pot holds too few texts"
done
grep -q '^msgid "No password entered"' "$bouw/po/Sorvek.pot" || fout "program text missing from Sorvek.pot"
echo "install checked"
