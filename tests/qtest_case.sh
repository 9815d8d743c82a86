#!/usr/bin/env bash
# Runs Qt Test programs for ctest, which counts a test that exits with 77 as skipped
# (SKIP_RETURN_CODE) and would otherwise count a skipped row as passed.
#
#   qtest_case.sh COMMAND...           one function or row, as its own process, with what
#                                      starts it (xvfb-run) in front: 77 where Qt Test skipped
#                                      it and the run ended well
#   qtest_case.sh --all LOG COMMAND... the whole program once, its TAP log kept in LOG (Wine,
#                                      where every start costs seconds): fails only where the
#                                      program did not run to its end or its status does not
#                                      match the rows that failed
#   qtest_case.sh --row LOG CASE       the result of one function or row (function:tag) in LOG
#
# A failure after a skip, or a leak reported at exit, still fails.
set -u
case ${1-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac # the usage above

run() { # output, command...: the command's status, its output shown and kept
    local output=$1
    shift
    "$@" 2>&1 | tee "$output"
    return "${PIPESTATUS[0]}"
}

case "${1-}" in
--all)
    log=$2
    shift 2
    # TAP, since under Wine, without a console, the plain log goes to the debugger.
    run "$log" "$@" -o -,tap
    status=$?
    if ! grep -qE $'^1\\.\\.[0-9]+\r?$' "$log"; then
        echo "the program ended (status $status) before its last test" >&2
        exit 1
    fi
    failures=$(grep -cE '^not ok ' "$log")
    if [ "$status" -ne "$((failures < 127 ? failures : 127))" ]; then
        echo "the program ended with status $status after $failures failed rows" >&2
        exit 1
    fi
    ;;
--row)
    log=$2
    function=${3%%:*}
    title="$function()"
    [ "$function" = "$3" ] || title="$function(${3#*:})"
    # "ok 3 - function(tag)", "not ok ..." or "ok ... # SKIP why", then its messages, indented.
    result=""
    while IFS= read -r line; do
        line=${line%$'\r'}
        if [ -n "$result" ]; then
            [[ $line == " "* ]] || break
            echo "$line"
        elif [[ $line =~ ^(not )?ok\ [0-9]+\ -\ (.*)$ ]] &&
            [[ ${BASH_REMATCH[2]} == "$title" || ${BASH_REMATCH[2]} == "$title # "* ]]; then
            result=$line
            echo "$line"
        fi
    done <"$log"
    if [ -z "$result" ]; then
        # initTestCase skipped, or failed and so the functions never ran.
        echo "no result for $title in $log"
        grep -E '^(not )?ok [0-9]+ - initTestCase\(\)' "$log"
        grep -qE '^ok [0-9]+ - initTestCase\(\) # SKIP' "$log" && exit 77
        exit 1
    fi
    [[ $result == "not ok "* ]] && exit 1
    [[ $result == *" # SKIP"* ]] && exit 77
    exit 0
    ;;
*)
    output=$(mktemp) || exit 1
    trap 'rm -f "$output"' EXIT
    run "$output" "$@"
    status=$?
    # The plain log's "SKIP   : Class::function(tag) why".
    if [ "$status" -eq 0 ] && grep -qE '^SKIP +: ' "$output"; then
        exit 77
    fi
    exit "$status"
    ;;
esac
