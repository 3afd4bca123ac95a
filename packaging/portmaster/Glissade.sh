#!/bin/bash
# Glissade's PortMaster launcher: it lies in the ports folder beside the folder glissade/.
#
# Inside PortMaster it does what a port's launcher does: it reads PortMaster's control.txt
# (the firmware's paths and helpers), asks get_controls for the pad, runs gptokeyb with
# glissade.gptk so that the pad's buttons arrive as the keys of the game's dingux layout,
# starts the game, and ends with PortMaster's pm_finish. Without control.txt (a firmware
# with no PortMaster, or a test) it starts the game directly. PortMaster runs it with bash;
# it is plain sh as well, for consoles whose shell is busybox's.
#
# The game's folder holds the bundle: its own loader and libraries, so nothing of the
# firmware's system is used. The records stay in that folder; where it cannot be written,
# the bundle's glissade.sh runs the game in the player's folder instead
# ($XDG_DATA_HOME/glissade, by default ~/.local/share/glissade).

XDG_DATA_HOME=${XDG_DATA_HOME:-$HOME/.local/share}

# PortMaster's folder, in the places the firmwares put it.
controlfolder=""
for candidate in /opt/system/Tools/PortMaster /opt/tools/PortMaster "$XDG_DATA_HOME/PortMaster" \
    /roms/ports/PortMaster; do
    if [ -f "$candidate/control.txt" ]; then
        controlfolder="$candidate"
        break
    fi
done

GAMEDIR="$(cd "$(dirname "$0")" && pwd -P)/glissade"
cd "$GAMEDIR" || exit 1

if [ -z "$controlfolder" ]; then
    exec sh "$GAMEDIR/glissade.sh" --buttons dingux "$@"
fi

# shellcheck disable=SC1090,SC1091
. "$controlfolder/control.txt"
if [ -f "$controlfolder/mod_${CFW_NAME:-}.txt" ]; then
    . "$controlfolder/mod_${CFW_NAME}.txt"
fi
get_controls

# The game runs through the bundle's loader, so that is the process gptokeyb's hot key ends.
$GPTOKEYB "ld-linux-aarch64.so.1" -c "$GAMEDIR/glissade.gptk" &
if type pm_platform_helper >/dev/null 2>&1; then
    pm_platform_helper "$GAMEDIR/glissade"
fi
sh "$GAMEDIR/glissade.sh" --buttons dingux "$@"
status=$?
if type pm_finish >/dev/null 2>&1; then
    pm_finish
fi
exit $status
