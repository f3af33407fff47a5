#!/bin/sh
# The Python bot of docs/simulator.md plays the example stage through skyframe-sim --step and
# prints what the page says it prints.
# step_example.sh SKYFRAME_SIM SOURCE_DIR
set -eu
sim=$1
source=$2
. "$source/tests/sim/example_folder.sh"
# The code block right after the marker line.
sed -n '/^<!-- step-example -->$/,/^```$/p' "$source/docs/simulator.md" | sed '1,2d;$d' > "$work/bot.py"
said=$(sed -n 's/^`\([^`]*\)`; the test `sim.step_example` runs it there\.$/\1/p' "$source/docs/simulator.md")
got=$(python3 "$work/bot.py" "$sim" "$work")
if [ "$got" != "$said" ]; then
    echo "the bot printed \"$got\", the page says \"$said\""
    exit 1
fi
