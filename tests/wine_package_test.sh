#!/usr/bin/env bash
# The Windows packages, made with CPack and tried under Wine on a prefix of their own, where
# nothing else is installed (no MinGW, no Qt, no WINEPATH):
# - the zip holds the program, the Qt DLLs and plugins it loads, the MinGW runtime, and
#   nothing more, none of them with debug information; its program's manifest makes it aware
#   of each monitor's scale, asks for the common controls 6, names Windows 10 and 11 and no
#   elevation; unpacked, its program starts, shows Form1 and ends with 0 when closed;
# - both carry NOTICES.txt: the licences of Qt (LGPL-3 with its source offer), of GCC's
#   runtime (with its exception) and of winpthreads;
# - the installer has a version resource with its copyright; it installs silently (/S) with
#   Start-menu entries for the program and the notices, its size, version and folder in the
#   Apps list; installed again, it stays in the folder the user chose; its program starts and
#   shows Form1; while it runs, neither the installer, run again, nor Uninstall.exe changes a
#   file, shortcut or key, whichever starts first, silent (exit code 2 after 5 s) or asked
#   (Cancel: exit code 1); once it is closed, the silent uninstall leaves no file and no
#   registry key behind, also from a folder of the user's choice inside a new one;
# - the host's menus and desktop gain nothing from the installer's Start-menu entry: Wine's
#   menu builder is off.
# Usage: wine_package_test.sh BUILD_DIR WINE_RUN VERSION OBJDUMP WINDRES
# (on an X server: DISPLAY set)
set -euo pipefail
case ${1-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac # the usage above
. "$(dirname "$0")/wine_form1.sh"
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

expected="NOTICES.txt Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libgcc_s_seh-1.dll libstdc++-6.dll
libwinpthread-1.dll overlap.exe platforms/qwindows.dll styles/qwindowsvistastyle.dll"
listed=$(unzip -Z1 "$zip" | grep -v '/$' | sed "s|^overlap-$version-win64/||" | LC_ALL=C sort)
[ "$listed" = "$(tr ' ' '\n' <<<"$expected" | LC_ALL=C sort)" ] ||
    fail "the zip holds: $(echo $listed)"
echo "zip: $(echo $listed)"

# The Windows program started, in started and shown, its window Form1.
started=
shown=

# Starts a Windows program and waits for its window Form1.
starts() { # program (Unix path)
    "$wine" "$1" &
    started=$!
    shown=$(form1_of "$started")
    if [ -z "$shown" ]; then
        kill "$started" 2>/dev/null || true
        fail "$1 shows no window Form1"
    fi
}

# Presses a key in a window: raised and clicked first (at its corner, which takes no click in
# any of them), for Wine gives the keys to the window a person last clicked, not to the one
# given the focus.
presses() { # window, key
    xdotool windowraise "$1" mousemove --window "$1" 12 12 click 1
    xdotool windowfocus --sync "$1" key "$2"
}

# Closes the program started with Alt+F4 as a person would, and wants exit status 0.
closes() { # program (Unix path)
    local status=0
    presses "$shown" alt+F4
    wait "$started" || status=$?
    [ "$status" -eq 0 ] || fail "$1 ended with status $status when closed"
    echo "$1: Form1 shown, closed with status 0"
}

# The prefix first, a new one, so that what it makes, or what a run before left, does not
# count as left behind.
rm -rf "$OVERLAP_WINEPREFIX"
"$wine" wineboot >/dev/null 2>&1 || true
WINEPREFIX=$OVERLAP_WINEPREFIX wineserver -w

unpacked=$(mktemp -d)
# A failure may leave the program running in the prefix; nothing else runs there.
trap 'WINEPREFIX=$OVERLAP_WINEPREFIX wineserver -k 2>/dev/null; rm -rf "$unpacked" "$host"' EXIT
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
notices=$unpacked/overlap-$version-win64/NOTICES.txt
for part in 'GNU LESSER GENERAL PUBLIC LICENSE' 'Version 3, 29 June 2007' 'Source code offer' \
    'qt6-base' 'GCC RUNTIME LIBRARY EXCEPTION' 'Files: mingw-w64-libraries/winpthreads/*' \
    'Files: src/3rdparty/pcre2/src/*'; do
    grep -qF "$part" "$notices" || fail "NOTICES.txt lacks '$part'"
done
echo "NOTICES.txt: Qt's LGPL-3 and source offer, GCC's runtime exception, winpthreads"

resources=$("$windres" -J coff -O rc -i "$installer") || fail "windres cannot read the installer"
for part in '"ProductVersion", "'"$version"'"' '"LegalCopyright", "Copyright '; do
    grep -qF "$part" <<<"$resources" || fail "the installer's version resource lacks $part"
done
echo "installer: version $version and its copyright in its version resource"
starts "$unpacked/overlap-$version-win64/overlap.exe"
# The search for a process's Form1 takes no other program's: a process without a window,
# searched for while the program shows its Form1, has none.
sleep 3 &
[ -z "$(form1_of $!)" ] || fail "the window search took the program's Form1 for another process's"
echo "window search: the program's Form1 is not another process's"
closes "$unpacked/overlap-$version-win64/overlap.exe"

# What the prefix holds before the installer runs, to compare with after the uninstaller;
# users/ holds Wine's own per-user folders, where the uninstaller runs from a temporary copy.
snapshot() { (cd "$drive_c" && find . -path ./users -prune -o -print | LC_ALL=C sort); }
before=$(snapshot)

# A value of the program's entry in the Apps list, as reg prints it.
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Overlap'
listed() { # value name
    "$wine" reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}

# What the installation is made of, to compare before and after: every file and folder
# outside users/ and windows/ with its size and time, and the program's registry keys.
installation() {
    (cd "$drive_c" && find . \( -path ./users -o -path ./windows \) -prune -o \
        -printf '%p %s %T@\n' | LC_ALL=C sort)
    "$wine" reg query "$uninstall_key" /s 2>&1 | tr -d '\r'
    "$wine" reg query 'HKLM\Software\Overlap' /s 2>&1 | tr -d '\r'
}

# The windows of the installer and the uninstaller, shown and titled so. The uninstaller's are
# those of the copy of itself that Uninstall.exe starts, a process of its own: searched for by
# title alone, which nothing else in this prefix has (their pages add a space to it).
tool_windows() { # title
    xdotool search --onlyvisible --name "^$1 ?\$" 2>/dev/null || true
}

# Prints the first window titled so that shows, stays a second (Wine makes and destroys
# windows while a program starts) and is not among those given; nothing if none shows within a
# minute.
new_window() { # title, windows known
    local title=$1 window
    shift
    for _ in $(seq 60); do
        for window in $(tool_windows "$title"); do
            [[ " $* " == *" $window "* ]] && continue
            sleep 1
            if tool_windows "$title" | grep -qx "$window"; then
                echo "$window"
                return
            fi
        done
        sleep 0.5
    done
}

# Waits up to a minute for a process to end; its exit status in status.
ends() { # process id, what it is
    for _ in $(seq 240); do
        if ! kill -0 "$1" 2>/dev/null; then
            status=0
            wait "$1" || status=$?
            return
        fi
        sleep 0.25
    done
    fail "$2 did not end within a minute"
}

# Wants the installation as it was, and the program still running.
unchanged() { # what ran, the installation before, process id of the program
    local now
    now=$(installation)
    [ "$now" = "$2" ] || fail "$1 changed the installation: $(diff <(echo "$2") <(echo "$now"))"
    kill -0 "$3" 2>/dev/null || fail "the program ended while $1 ran"
}

# While the program runs, neither the installer, run again as an upgrade is (it would run the
# installed uninstaller first), nor the uninstaller changes any file, shortcut or registry
# key, whichever started first, silent or not. Silent, each waits 5 seconds for the program to
# end, then gives up with exit code 2; asked, a person who chooses Cancel gets exit code 1.
# Uninstall.exe is what the Apps list starts; with _?= it runs in place, as NSIS's own
# uninstaller does: NSIS reads the folder after _?= to the end of the line unquoted, and Wine
# quotes an argument with a space: the folder's short name has none.
guard_holds() { # Windows folder, Unix folder, "all" for the orders and modes beyond the first
    local folder installed=$2 row name state start seconds tool title window box program
    local unpacked_program unpacked_window
    folder=$("$wine" winepath -s "$1" | tr -d '\r')
    local setup="Overlap $version Setup" uninstall="Overlap $version Uninstall"
    local rows=("Uninstall.exe /S|$installed/Uninstall.exe|/S"
        "Uninstall.exe /S _?=|$installed/Uninstall.exe|/S|_?=$folder"
        "the installer /S, run again|$installer|/S")
    # The program first. Form1 shows after the program has marked itself running, its first step.
    starts "$installed/overlap.exe"
    state=$(installation)
    for row in "${rows[@]}"; do
        IFS='|' read -r -a cells <<<"$row"
        name=${cells[0]}
        start=$SECONDS
        status=0
        "$wine" "${cells[@]:1}" || status=$?
        seconds=$((SECONDS - start))
        [ "$status" -eq 2 ] || fail "$name ended with status $status while the program runs"
        [ "$seconds" -ge 5 ] || fail "$name gave up after $seconds s, not 5"
        unchanged "$name" "$state" "$started"
        echo "$name, the program first: status $status after $seconds s, nothing changed"
    done
    if [ "$3" != all ]; then
        closes "$installed/overlap.exe"
        return
    fi
    # Asked when it starts, a person chooses Cancel.
    for row in "Uninstall.exe|$installed/Uninstall.exe|$uninstall" "the installer|$installer|$setup"; do
        IFS='|' read -r name tool title <<<"$row"
        "$wine" "$tool" &
        tool=$!
        box=$(new_window "$title")
        [ -n "$box" ] || fail "$name, started while the program runs, asks nothing"
        presses "$box" Escape
        ends "$tool" "$name"
        [ "$status" -eq 1 ] || fail "$name, cancelled while the program runs, ended with $status"
        unchanged "$name" "$state" "$started"
        echo "$name, the program first, asked: Cancel, status $status, nothing changed"
    done
    closes "$installed/overlap.exe"

    # The tool first, silent: it waits while the unpacked program runs, and the installed one
    # starts before the unpacked one is closed.
    for row in "${rows[0]}" "${rows[2]}"; do
        IFS='|' read -r -a cells <<<"$row"
        name=${cells[0]}
        starts "$unpacked/overlap-$version-win64/overlap.exe"
        unpacked_program=$started unpacked_window=$shown
        state=$(installation)
        "$wine" "${cells[@]:1}" &
        tool=$!
        starts "$installed/overlap.exe"
        program=$started window=$shown
        started=$unpacked_program shown=$unpacked_window
        closes "$unpacked/overlap-$version-win64/overlap.exe"
        ends "$tool" "$name"
        [ "$status" -eq 2 ] || fail "$name, started first, ended with status $status"
        unchanged "$name" "$state" "$program"
        started=$program shown=$window
        closes "$installed/overlap.exe"
        echo "$name, started first, the program next: status $status, nothing changed"
    done

    # The tool first, asked: the uninstaller's first page, or the installer's, after "No" to
    # removing the installed version first; the program starts; Return to each page, until
    # the tool asks for the program to be closed, right before it would change files; Cancel.
    for row in "Uninstall.exe|$installed/Uninstall.exe|$uninstall" "the installer|$installer|$setup"; do
        IFS='|' read -r name tool title <<<"$row"
        state=$(installation)
        "$wine" "$tool" &
        tool=$!
        window=$(new_window "$title")
        [ -n "$window" ] || fail "$name shows no window"
        if [ "$title" = "$setup" ]; then
            presses "$window" n
            window=$(new_window "$title" "$window")
            [ -n "$window" ] || fail "$name shows no page"
        fi
        starts "$installed/overlap.exe"
        box=
        for _ in 1 2 3 4 5; do
            presses "$window" Return 2>/dev/null || break # its last page closed
            sleep 2
            box=$(tool_windows "$title" | grep -vx "$window" | head -n 1) || true
            [ -z "$box" ] || break
        done
        [ -n "$box" ] || fail "$name went through its pages while the program runs, asking" \
            "nothing: $(diff <(echo "$state") <(installation))"
        presses "$box" Escape
        ends "$tool" "$name"
        [ "$status" -eq 1 ] || fail "$name, cancelled, ended with status $status"
        unchanged "$name" "$state" "$started"
        closes "$installed/overlap.exe"
        echo "$name, started first, the program next, asked: Cancel, status $status, nothing changed"
    done
}

# Installs silently into the folder given (Windows path, and Unix path beside it), checks what
# is there and in the Apps list, runs the program, uninstalls and wants the prefix as before.
installs_and_uninstalls() { # Windows folder or "" for the default, Unix folder
    local target=$1 installed=$2 file shortcut size left
    if [ -n "$target" ]; then
        "$wine" "$installer" /S "/D=$target"
    else
        "$wine" "$installer" /S
    fi
    WINEPREFIX=$OVERLAP_WINEPREFIX wineserver -w
    for file in $expected Uninstall.exe uninstall-core.exe; do
        [ -f "$installed/$file" ] || fail "the installer left out $file"
    done
    for shortcut in Overlap 'Overlap notices' Uninstall; do
        [ -n "$(find "$drive_c" -path "*Start Menu/Programs/Overlap/$shortcut.lnk")" ] ||
            fail "no Start-menu entry $shortcut"
    done
    echo "installed: $(cd "$installed" && find . -type f | LC_ALL=C sort | tr '\n' ' ')"
    [ "$(listed DisplayVersion)" = "$version" ] ||
        fail "the Apps list says version '$(listed DisplayVersion)'"
    [ "$(listed InstallLocation)" = "${target:-C:\Program Files\Overlap}" ] ||
        fail "the Apps list says the folder is '$(listed InstallLocation)'"
    # What the Apps list and a script run to uninstall: Uninstall.exe, which ends with the
    # uninstaller's exit code.
    [ "$(listed QuietUninstallString)" = "\"$(listed InstallLocation)\\Uninstall.exe\" /S" ] ||
        fail "the Apps list uninstalls silently with '$(listed QuietUninstallString)'"
    if [ -n "$target" ]; then
        # Installed again without a folder given, as an upgrade is: it stays where it is.
        "$wine" "$installer" /S
        WINEPREFIX=$OVERLAP_WINEPREFIX wineserver -w
        [ ! -e "$drive_c/Program Files/Overlap" ] || fail "installed again, it moved to Program Files"
        for file in $expected Uninstall.exe uninstall-core.exe; do
            [ -f "$installed/$file" ] || fail "installed again, $file is missing"
        done
        [ "$(listed InstallLocation)" = "$target" ] ||
            fail "installed again, the Apps list says the folder is '$(listed InstallLocation)'"
        echo "installed again: in $target still"
    fi
    size=$(listed EstimatedSize)
    # reg shows a DWORD as 0x..., in KiB: the program, Qt and the runtime make 20 to 40 MiB.
    [ -n "$size" ] && [ $((size)) -ge 20000 ] && [ $((size)) -le 40000 ] ||
        fail "the Apps list estimates the size at '$size' KiB"
    echo "Apps list: version $version, folder $(listed InstallLocation), $((size)) KiB"
    host_entries=$(cd "$host" && find . -mindepth 1)
    [ -z "$host_entries" ] || fail "Wine's menu builder made host entries: $host_entries"
    guard_holds "${target:-C:\Program Files\Overlap}" "$installed" "$([ -n "$target" ] || echo all)"

    # Uninstall.exe ends once the uninstaller, run from a copy, has taken the program away; the
    # copy goes on and removes the rest, Uninstall.exe too; Wine's server waits for it.
    "$wine" "$installed/Uninstall.exe" /S || fail "Uninstall.exe /S ended with status $?"
    WINEPREFIX=$OVERLAP_WINEPREFIX wineserver -w
    left=$(comm -13 <(echo "$before") <(snapshot))
    [ -z "$left" ] || fail "left behind after uninstalling: $left"
    ! "$wine" reg query 'HKLM\Software\Overlap' >/dev/null 2>&1 ||
        fail "HKLM\Software\Overlap is left after uninstalling"
    ! "$wine" reg query "$uninstall_key" >/dev/null 2>&1 || fail "the Apps list still names Overlap"
    echo "uninstalled: no file and no registry key left behind"
}

installs_and_uninstalls "" "$drive_c/Program Files/Overlap"
# A folder of the user's own, inside one the installer makes.
installs_and_uninstalls 'C:\Tools\Overlap' "$drive_c/Tools/Overlap"
