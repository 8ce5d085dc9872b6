#!/usr/bin/env bash
# scripts/test --sqlserver refuses, running nothing and showing no password, when no SQL Server
# answers the text; a text without its four keywords is a usage error.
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
echo "ok"
