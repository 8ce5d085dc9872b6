#!/usr/bin/env bash
# CPU time of the resident program idle on a station with every timer at its opening state:
# started under Xvfb with a tray host, left alone for SECONDS (60 by default), then measured from
# /proc. Prints the share of one core. Usage: bench/idle_cpu.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD
seconds=${1:-60}
program=$top/build/ruradiz
[ -x "$program" ] || { echo "build first (ninja -C build)" >&2; exit 1; }

work=$(mktemp -d)
chmod 755 "$work"
display=:$((90 + RANDOM % 100))
cleanup() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true
    [ -n "${tray:-}" ] && kill "$tray" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    scripts/station down "$work/station" >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
scripts/station up "$work/station" >/dev/null
set -a; source "$work/station.env" 2>/dev/null || source "$work/station/station.env"; set +a
unset PGHOST PGPORT PGUSER PGPASSWORD

Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 & xvfb=$!
sleep 1
DISPLAY=$display trayer >/dev/null 2>&1 & tray=$!
sleep 1
DISPLAY=$display "$program" --root "$work/station" >"$work/out" 2>&1 & pid=$!
sleep 5 # the opening
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
kill -0 "$pid" || { echo "the program ended:"; cat "$work/out"; exit 1; }
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "idle %d s: %.3f s of CPU, %.3f %% of one core\n", s, t / hz, 100 * t / hz / s }'
