#!/usr/bin/env bash
# The event log entries as wine reports them: wine keeps no event log, but its advapi32 says on
# the channel "eventlog" what it was given (err: for an Error, warn: for a Warning) and on the
# channel "advapi" the source that was registered.
# usage: eventlog_wine_test.sh TEST_EXE   (in the Windows lane)
set -euo pipefail
exe=$1
out=$(WINEDEBUG=fixme+advapi,err+eventlog,warn+eventlog wine "$exe" 2>&1 | tr -d '\r')
failures=0
check() {
    local what=$1 pattern=$2
    if grep -qF -- "$pattern" <<<"$out"; then echo "ok    $what"; else echo "FAIL  $what"; failures=$((failures + 1)); fi
}
check "the test program passed" "[  PASSED  ] 1 test"
check "the source Ruradiz was registered" 'RegisterEventSourceW ((null),L"Ruradiz")'
check "an Error entry (type 1) was reported" ',0x0001,0x0000,0x00000001,'
check "with the run's lines as its text" 'err:eventlog:ReportEventW L"yedekle hata ile bitti.\nABC_2027 yedeklenemedi"'
check "a Warning entry (type 2) was reported" ',0x0002,0x0000,0x00000001,'
check "with its text" 'warn:eventlog:ReportEventW L"Yede'
check "to its end" 'i eski: ABC"'
[ "$failures" -eq 0 ] || { echo "$out"; echo "$failures failed"; exit 1; }
