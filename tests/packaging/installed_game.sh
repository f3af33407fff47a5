#!/usr/bin/env bash
# installed_game.sh PACKAGES_DIR VERSION BUILD_DIR CMAKE: the game's Debian package, unpacked
# with dpkg -x into a throwaway root, holds everything a desktop needs and none of the tools;
# the installed game, from the package and from cmake --install into ~/.local, started from /
# under Xvfb, finds its data beside itself, opens a window named and classed as its desktop
# entry says, and ends with exit value 0 after Escape. The tools' package, unpacked beside it,
# runs the simulator on the installed data.
set -euo pipefail

packages=$1
version=$2
build=$3
cmake=$4
arch=$(dpkg --print-architecture)
game_deb=$packages/skyframe_${version}_${arch}.deb
tools_deb=$packages/skyframe-tools_${version}_${arch}.deb
# shellcheck source=../../scripts/lib/xvfb.sh
. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
need_programs Xvfb xdotool xwd xwininfo convert file

fail() { echo "package: $*" >&2; exit 1; }

root=$work/root
dpkg -x "$game_deb" "$root"

# What the package must hold: the game, its data, the desktop entry, one icon of each size at
# that size, the manual page, the AppStream metadata and the copyright.
expect() { [ -e "$root/$1" ] || fail "$(basename "$game_deb") has no /$1"; }
for path in usr/games/skyframe usr/share/games/skyframe/bmp/palette.bmp usr/share/games/skyframe/sound/sound_00.wav \
            usr/share/games/skyframe/stage/stage01.std usr/share/games/skyframe/stage/stage15.std \
            usr/share/games/skyframe/stages-expert/stage01.std usr/share/games/skyframe/stages-expert/stage15.std \
            usr/share/games/skyframe/replays/medals.txt usr/share/games/skyframe/stages-expert/replays/medals.txt \
            usr/share/games/skyframe/icon/skyframe.bmp usr/share/applications/skyframe.desktop \
            usr/share/man/man6/skyframe.6.gz usr/share/metainfo/skyframe.metainfo.xml \
            usr/share/doc/skyframe/copyright; do
  expect "$path"
done
for size in 16 32 48 64 128 256; do
  icon=usr/share/icons/hicolor/${size}x${size}/apps/skyframe.png
  expect "$icon"
  file -b "$root/$icon" | grep -q "^PNG image data, $size x $size," ||
    fail "/$icon is $(file -b "$root/$icon")"
done
[ ! -e "$root/usr/bin" ] || fail "the game's package holds /usr/bin: $(ls "$root/usr/bin")"
proofs=$(find "$root/usr/share/games/skyframe/stages-expert" -name '*.keys' | head -n 3)
[ -z "$proofs" ] || fail "the game's package holds the expert pack's proofs: $proofs"

wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/skyframe.desktop")
[ -n "$wm_class" ] || fail "the desktop entry names no StartupWMClass"

start_xvfb "$work" || fail "no virtual display"
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
# Settings are written on exit: into the throwaway folder, not the tester's home.
export HOME=$work/home XDG_CONFIG_HOME=$work/config
mkdir -p "$HOME"

# play_and_quit GAME DATA: GAME, started from /, reads its data from DATA, opens a window named
# and classed as the desktop entry says, and ends with exit value 0 on Escape.
play_and_quit() {
  launch_game "$work/game.log" env --chdir=/ "$1" || fail "$1: $(cat "$work/game.log")"
  [ "$(xdotool search --class "^$wm_class\$" | xargs -r printf '0x%x\n')" = "$window" ] ||
    fail "$1: the window's class is not the desktop entry's StartupWMClass $wm_class"
  data=$(readlink "/proc/$game_pid/cwd")
  [ "$data" = "$2" ] || fail "$1 reads its data from $data, not from $2"
  x_do focus "$window" windowfocus --sync "$window" || exit 1
  sleep 0.3 # a few ticks of the title
  quit_with_escape "$window" "$game_pid"
  [ -n "$quit_status" ] || fail "$1: still running 5 s after Escape: $(cat "$work/game.log")"
  game_pid=
  [ "$quit_status" -eq 0 ] ||
    fail "$1: exit value $quit_status after Escape, not 0: $(cat "$work/game.log")"
}

# Debian's layout, /usr/games beside /usr/share, and cmake --install's, bin/ beside share/.
play_and_quit "$root/usr/games/skyframe" "$root/usr/share/games/skyframe"
# The README's install for oneself, into ~/.local: the data stays out of the records' folder,
# ~/.local/share/skyframe, so that removing either leaves the other.
"$cmake" --install "$build" --prefix "$HOME/.local" --component skyframe >/dev/null
[ ! -e "$HOME/.local/share/skyframe" ] ||
  fail "cmake --install into ~/.local put $(ls "$HOME/.local/share/skyframe") in the records' folder"
play_and_quit "$HOME/.local/bin/skyframe" "$HOME/.local/share/games/skyframe"

# The tools' package on top: the simulator, started by name through PATH from /, finds the
# game's data beside itself too.
dpkg -x "$tools_deb" "$root"
[ ! -e "$root/usr/games/skyframe-sim" ] || fail "the tools are installed among the games"
(cd / && PATH="$root/usr/bin:$PATH" skyframe-sim --ticks 5 --state "$work/state.json") ||
  fail "the installed skyframe-sim did not run"
grep -q '"tick":5' "$work/state.json" || fail "the simulator's state: $(cat "$work/state.json")"
echo "package: passed"
