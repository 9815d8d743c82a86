#!/bin/sh
# Installs the build into a scratch root and checks it with the tools desktops and
# packagers use: the AppStream metainfo against the tree, the desktop entry, the icon it
# names, and the manual page.
# Usage: installed_test.sh CMAKE BUILD_DIR     (the ctest test installed runs it)
set -eu
case ${1-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac # the usage above
cmake=$1 build=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
"$cmake" --install "$build" --prefix "$root/usr" >/dev/null
share=$root/usr/share

appstreamcli validate-tree --no-net "$root"

for entry in "$share"/applications/*.desktop; do
    desktop-file-validate "$entry"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    for folder in "$share"/icons/hicolor/*/apps; do
        [ -f "$folder/$icon.png" ] || [ -f "$folder/$icon.svg" ] ||
            { echo "no icon $icon in $folder" >&2; exit 1; }
    done
    [ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] ||
        { echo "no scalable icon $icon" >&2; exit 1; }
done

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$share/man/man1/overlap.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "$warnings" >&2; exit 1; }
echo "installed data: valid"
