#!/bin/sh
# The example in docs/ is what the simulator gives: runs docs/sim-example.keys on the fixture
# stages and compares the trace with docs/sim-example.jsonl.
# docs_example.sh SKYFRAME_SIM SOURCE_DIR [--write]   (--write makes the trace anew)
set -eu
sim=$1
source=$2
. "$source/tests/sim/example_folder.sh"
"$sim" --data "$work" --input "$source/docs/sim-example.keys" --trace "$work/trace.jsonl"
if [ "${3:-}" = --write ]; then
    cp "$work/trace.jsonl" "$source/docs/sim-example.jsonl"
elif ! cmp -s "$work/trace.jsonl" "$source/docs/sim-example.jsonl"; then
    echo "docs/sim-example.jsonl is out of date; make it anew with"
    echo "  tests/sim/docs_example.sh $sim $source --write"
    exit 1
fi
