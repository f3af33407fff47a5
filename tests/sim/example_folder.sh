# Sourced by the documentation's example tests: a work folder, removed on exit, laid out as a
# data folder with the shipped pictures and sounds and the simulator's fixture stages.
# Needs $source, the source folder; sets $work.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln -s "$source/data/bmp" "$work/bmp"
ln -s "$source/data/sound" "$work/sound"
ln -s "$source/tests/data/sim/stage" "$work/stage"
