# player-folder.sh: the player's own game folder, as both launchers lay it out.
#
# Sourced (not run) by the Debian package's launcher and by a console bundle's launcher when
# its folder is read-only. The game reads kubrill/ (its pack list, the level packs and the
# records) and VeraBd.ttf from its working folder and writes the records there, so it runs in
# $XDG_DATA_HOME/glissade (by default ~/.local/share/glissade), which holds
#   kubrill/NAME.lpk, kubrill/NAME.par,   symbolic links to the shipped packs, their par files
#   kubrill/packs.list                    and the pack list, so that an upgrade brings new
#                                         packs, levels and pars; links to packs and par
#                                         files no longer shipped are removed
#   VeraBd.ttf                            a symbolic link to the font
# Anything else is the player's and left as it is: the records (*.scd), and a pack list,
# pack or font put in place of such a link, as a file or as a link to somewhere else.
#
# The launcher sets, before calling these functions:
#   shipped   the folder of the shipped packs and pack list (an absolute path)
#   font      the font file to link (an absolute path)
#   complain  a function that prints its arguments as one line on standard error
# find_player_folder sets folder; prepare_player_folder lays it out. Each complains and
# fails (status 1) when it cannot.

# The XDG base directory rules count a relative XDG_DATA_HOME as unset.
find_player_folder() {
    case "${XDG_DATA_HOME:-}" in
        /*) folder="$XDG_DATA_HOME/glissade" ;;
        *)
            if [ -n "${XDG_DATA_HOME:-}" ]; then
                complain "XDG_DATA_HOME is not an absolute path ('$XDG_DATA_HOME'), so it is ignored"
            fi
            case "${HOME:-}" in
                /*) folder="$HOME/.local/share/glissade" ;;
                *) complain "HOME is not an absolute path, so there is no place for your game folder"; return 1 ;;
            esac ;;
    esac
}

# Whether the link $1 is one a launcher makes: to the font, into the shipped kubrill/ folder,
# or to an installed pack or pack list of the Debian package at any prefix (so that links of a
# moved installation are renewed too). Other links, like plain files, are the player's.
made_here() {
    case "$(readlink -- "$1")" in
        "$font" | "$shipped"/* | */share/games/glissade/kubrill/*) return 0 ;;
        *) return 1 ;;
    esac
}

# Makes the link named $2 point at $1, unless $2 is the player's own file or link.
link_to() {
    if [ -L "$2" ]; then
        made_here "$2" || return 0
        [ "$(readlink -- "$2")" = "$1" ] || ln -sfn -- "$1" "$2"
    elif [ ! -e "$2" ]; then
        ln -s -- "$1" "$2"
    fi
}

# Each step says whether it failed: this runs as a condition, where set -e does not act.
link_shipped_files() {
    for pack in "$shipped"/*.lpk "$shipped"/*.par; do
        [ -f "$pack" ] || continue
        link_to "$pack" "$folder/kubrill/${pack##*/}" || return 1
    done
    link_to "$shipped/packs.list" "$folder/kubrill/packs.list" || return 1
    # A pack or par file taken out by an upgrade leaves a link to nothing: it goes, and nothing else does.
    for link in "$folder"/kubrill/*.lpk "$folder"/kubrill/*.par; do
        if [ -L "$link" ] && [ ! -e "$link" ] && made_here "$link"; then
            rm -f -- "$link" || return 1
        fi
    done
    link_to "$font" "$folder/VeraBd.ttf"
}

prepare_player_folder() {
    if ! mkdir -p -- "$folder/kubrill" 2>/dev/null || [ ! -w "$folder/kubrill" ]; then
        complain "cannot make your game folder $folder/kubrill (writable by you, for your records)"
        return 1
    fi
    if ! link_shipped_files; then
        complain "cannot lay out your game folder $folder"
        return 1
    fi
}
