#!/usr/bin/env bash
# Records the manual's picture of the Recorder from dvxsim at the real line
# rate: a dome lamp (Blue A3) that follows its door switch (Blue B1), and a
# door-open sensor (Yellow A5) with its telltale. Over a minute the ignition
# comes on, the door opens, the worn switch drops out for 300 ms while the
# door stays open, the door closes and the ignition goes off.
#   bash tools/shots/record-dome-lamp.sh [BUILD]
# BUILD is a build tree holding corvel-cli and dvxsim (build/test by
# default); writes tools/shots/dome-lamp.vcd.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/test}
cli=$build/src/cli/corvel-cli
sim=$build/tools/dvxsim/dvxsim
work=$(mktemp -d)
trap 'exec 3>&- 2>/dev/null; kill "$sim_pid" 2>/dev/null; rm -rf "$work"' EXIT

"$cli" convert tools/shots/dome-lamp.json "$work/DOMELAMP.DVX"
mkfifo "$work/console"
"$sim" --link "$work/com1" --baud 9600 <"$work/console" >"$work/sim.out" &
sim_pid=$!
exec 3>"$work/console"
for _ in $(seq 50); do [ -e "$work/com1" ] && break; sleep 0.1; done
"$cli" transfer "$work/DOMELAMP.DVX" --device "$work/com1" --quiet

"$cli" record --device "$work/com1" --system "$work/DOMELAMP.DVX" --duration 60s \
    "$work/dome-lamp.vcd" &
record_pid=$!
# The vehicle; each delay counts from the event before.
at() { sleep "$1"; echo "$2" >&3; }
at 1.0 "set blue B 2 1"     # ignition on
at 3.0 "set yellow A 5 1"   # the door opens
at 0.05 "set blue B 1 1"
at 17.2 "set blue B 1 0"    # the switch drops out, the door stays open
at 0.3 "set blue B 1 1"
at 16.6 "set blue B 1 0"    # the door closes
at 0.05 "set yellow A 5 0"
at 9.0 "set blue B 2 0"     # ignition off
wait "$record_pid"
cp "$work/dome-lamp.vcd" tools/shots/dome-lamp.vcd
echo "wrote tools/shots/dome-lamp.vcd"
