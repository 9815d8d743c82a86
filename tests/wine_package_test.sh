#!/usr/bin/env bash
# The Windows packages, made with CPack and tried under Wine on a prefix of their own, where
# nothing else is installed (no MinGW, no Qt, no WINEPATH):
# - the zip holds the program, the Qt DLLs and plugins it loads, the MinGW runtime, and
#   nothing more, none of them with debug information; its program's manifest makes it aware
#   of each monitor's scale, asks for the common controls 6, names Windows 10 and 11 and no
#   elevation; unpacked, its program starts, shows Form1 and ends with 0 when closed;
# - the installer installs silently (/S) with a Start-menu entry, its program starts and
#   shows Form1, and the silent uninstall leaves no file behind;
# - the host's menus and desktop gain nothing from the installer's Start-menu entry: Wine's
#   menu builder is off.
# Usage: wine_package_test.sh BUILD_DIR WINE_RUN VERSION OBJDUMP WINDRES
# (on an X server: DISPLAY set)
set -euo pipefail
build=$1 wine=$2 version=$3 objdump=$4 windres=$5
out=$build/package
export OVERLAP_WINEPREFIX=$build/wineprefix-package OVERLAP_WINEPATH=
drive_c=$OVERLAP_WINEPREFIX/drive_c
# Where Wine's menu builder would put the host's menu entries and desktop files.
host=$(mktemp -d)
export XDG_DATA_HOME=$host/data XDG_CONFIG_HOME=$host/config XDG_DESKTOP_DIR=$host/Desktop

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 || {
    cat "$out.log"
    fail "cpack"
}
zip=$out/overlap-$version-win64.zip
installer=$out/overlap-$version-win64.exe
[ -f "$zip" ] || fail "no $zip"
[ -f "$installer" ] || fail "no $installer"

expected="Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libgcc_s_seh-1.dll libstdc++-6.dll
libwinpthread-1.dll overlap.exe platforms/qwindows.dll styles/qwindowsvistastyle.dll"
listed=$(unzip -Z1 "$zip" | grep -v '/$' | sed "s|^overlap-$version-win64/||" | LC_ALL=C sort)
[ "$listed" = "$(tr ' ' '\n' <<<"$expected" | LC_ALL=C sort)" ] ||
    fail "the zip holds: $(echo $listed)"
echo "zip: $(echo $listed)"

# Starts a Windows program, waits for its window Form1, closes it with Alt+F4 as a person
# would, and wants exit status 0.
starts_and_closes() { # program (Unix path)
    local pid window status=0
    "$wine" "$1" &
    pid=$!
    # Asked again and again rather than with --sync: Wine makes and destroys windows while it
    # starts, and xdotool gives up on one that goes while it looks.
    for _ in $(seq 240); do
        window=$(xdotool search --onlyvisible --pid "$pid" --name '^Form1$' 2>/dev/null |
            head -n 1) || true
        [ -n "$window" ] || ! kill -0 "$pid" 2>/dev/null && break
        sleep 0.5
    done
    if [ -z "$window" ]; then
        kill "$pid" 2>/dev/null || true
        fail "$1 shows no window Form1"
    fi
    xdotool windowfocus --sync "$window" key alt+F4
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || fail "$1 ended with status $status when closed"
    echo "$1: Form1 shown, closed with status 0"
}

# The prefix first, so that what it makes does not count as left behind.
"$wine" wineboot >/dev/null 2>&1 || true
WINEPREFIX=$OVERLAP_WINEPREFIX wineserver -w

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked" "$host"' EXIT
unzip -q "$zip" -d "$unpacked"
while IFS= read -r -d '' binary; do
    sections=$("$objdump" -h "$binary") || fail "objdump cannot read $binary"
    ! grep -q ' \.debug_' <<<"$sections" || fail "${binary#"$unpacked"/} carries debug information"
done < <(find "$unpacked" -name '*.dll' -print0 -o -name '*.exe' -print0)
echo "zip: no program or DLL carries debug information"
# The manifest is resource 1 of type 24 (RT_MANIFEST), which Windows reads at the start.
resources=$("$windres" -J coff -O rc -i "$unpacked/overlap-$version-win64/overlap.exe") ||
    fail "windres cannot read overlap.exe"
manifest=$(sed -n '/^1 24 /,/^END/p' <<<"$resources" | tr -d '\n')
for part in '>PerMonitorV2' 'name=""Microsoft.Windows.Common-Controls"" version=""6.0.0.0""' \
    'supportedOS Id=""{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}""' 'level=""asInvoker""'; do
    grep -qF "$part" <<<"$manifest" || fail "overlap.exe's manifest lacks $part"
done
echo "overlap.exe: its manifest has per-monitor DPI awareness v2, common controls 6, Windows 10" \
    "and 11, asInvoker"
starts_and_closes "$unpacked/overlap-$version-win64/overlap.exe"

# What the prefix holds before the installer runs, to compare with after the uninstaller;
# users/ holds Wine's own per-user folders, where the uninstaller runs from a temporary copy.
snapshot() { (cd "$drive_c" && find . -path ./users -prune -o -print | LC_ALL=C sort); }
before=$(snapshot)

"$wine" "$installer" /S
WINEPREFIX=$OVERLAP_WINEPREFIX wineserver -w
installed="$drive_c/Program Files/Overlap"
for file in $expected Uninstall.exe; do
    [ -f "$installed/$file" ] || fail "the installer left out $file"
done
shortcut=$(find "$drive_c" -path '*Start Menu/Programs/Overlap/Overlap.lnk' | head -n 1)
[ -n "$shortcut" ] || fail "no Start-menu entry Overlap"
echo "installed: $(cd "$installed" && find . -type f | LC_ALL=C sort | tr '\n' ' ')"
echo "Start-menu entry: ${shortcut#"$drive_c"/}"
host_entries=$(cd "$host" && find . -mindepth 1)
[ -z "$host_entries" ] || fail "Wine's menu builder made host entries: $host_entries"
starts_and_closes "$installed/overlap.exe"

# The uninstaller copies itself away and returns at once; Wine's server waits for it.
"$wine" "$installed/Uninstall.exe" /S
WINEPREFIX=$OVERLAP_WINEPREFIX wineserver -w
after=$(snapshot)
left=$(comm -13 <(echo "$before") <(echo "$after"))
[ -z "$left" ] || fail "left behind after uninstalling: $left"
echo "uninstalled: no file left behind"
