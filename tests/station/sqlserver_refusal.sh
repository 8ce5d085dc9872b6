#!/usr/bin/env bash
# scripts/test --sqlserver refuses, running nothing and showing no password, when no SQL Server
# answers the text; a text without its four keywords is a usage error. Given a database test
# program, checks that it fails the same way.
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*"; exit 1; }

# A loopback port nobody listens on.
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

out=$("$here"/scripts/test --sqlserver "DRIVER=FreeTDS;SERVER=127.0.0.1;PORT=$port;UID=sa;PWD=Gizli.123" 2>&1)
rc=$?
[ $rc -eq 1 ] || fail "exit $rc, expected 1: $out"
grep -q "no SQL Server answers at 'DRIVER=FreeTDS;SERVER=127.0.0.1;PORT=$port;UID=sa;PWD=\*\*\*'; nothing was run." <<<"$out" ||
    fail "no clear refusal: $out"
grep -q 'Gizli' <<<"$out" && fail "the password was shown: $out"
grep -qE 'ninja|ctest|Building' <<<"$out" && fail "something was built or run: $out"

# The text from the environment, as the README advises.
out=$(RURADIZ_SQLSERVER="DRIVER=FreeTDS;SERVER=127.0.0.1;PORT=$port;UID=sa;PWD=Gizli.123" \
    "$here"/scripts/test --sqlserver env 2>&1)
rc=$?
[ $rc -eq 1 ] || fail "env: exit $rc, expected 1: $out"

for text in "SERVER=127.0.0.1;UID=sa;PWD=x" "DRIVER=FreeTDS;SERVER=127.0.0.1;UID=sa" ""; do
    out=$("$here"/scripts/test --sqlserver "$text" 2>&1)
    rc=$?
    [ $rc -eq 2 ] || fail "'$text': exit $rc, expected 2: $out"
    grep -q 'lacks' <<<"$out" || fail "'$text': no reason given: $out"
done
out=$("$here"/scripts/test --sqlserver 2>&1)
[ $? -eq 2 ] || fail "a missing text is not a usage error: $out"
# A test program given that text fails with the reason, and shows no password either.
if [ -n "${1:-}" ]; then
    out=$(RURADIZ_SQLSERVER="DRIVER=FreeTDS;SERVER=127.0.0.1;PORT=$port;UID=sa;PWD=Gizli.123" "$1" 2>&1)
    rc=$?
    [ $rc -ne 0 ] || fail "$1 passed without its server: $out"
    grep -q 'the SQL Server of RURADIZ_SQLSERVER (127.0.0.1) cannot be used' <<<"$out" || fail "no reason given: $out"
    grep -q 'Gizli' <<<"$out" && fail "the password was shown: $out"
fi
echo "ok"
