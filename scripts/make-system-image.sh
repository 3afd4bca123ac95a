#!/usr/bin/env bash
#:help
# Makes what qemu's full-system emulator boots for the booted console tests: Debian 12's
# own kernel for a machine the console builds run on, and an initramfs whose /init
# (busybox's shell) plays the console's part: it mounts the game as the console would,
# starts its launcher as a console launcher does, as a session leader, and reports on
# the serial console what the host needs to know.
#
#   scripts/make-system-image.sh ARCH    ARCH is mipsel (the malta board, its 4kc kernel),
#                                        armel (the virt board, the armhf armmp kernel,
#                                        which runs the armel bundle unchanged) or arm64
#                                        (the virt board, the arm64 kernel)
#
# Writes build-system/ARCH/kernel and build-system/ARCH/initramfs.cpio.gz. The Debian
# packages (kernel, modules, busybox-static) are unpacked with mmdebstrap as the sysroots
# are, and kept in build-system/ARCH/root while their list is unchanged.
#
# What the guest expects, and what it says on its console (one line each, prefixed
# "glissade-guest:"):
#   mipsel  the package in the initramfs at /media/data/apps/glissade.opk (a second cpio
#           archive appended by the test), loop-mounted read-only at /opk; HOME is
#           /media/home, in memory
#   armel   the unpacked folder bundle on the first virtio disk (ext4), mounted writable
#           at /media/card; the pad program, when the bundle folder holds
#           test-pad/uinput-pad, reads its commands from the virtio serial port "pad";
#           the words in test-pad/pad-options go to the pad program, those in
#           test-pad/game-options to the game's launcher.
#           Or MiyooCFW's card, when the disk holds gmenu2x/sections/games/glissade.lnk:
#           mounted writable at /mnt, where opkg put the package, and the game started
#           by the link's exec line, as MiyooCFW's menu starts it
#   arm64   the unpacked PortMaster port (Glissade.sh and glissade/) on the first virtio
#           disk (ext4) in ports/, mounted writable at /media/card; Glissade.sh is started
#           from ports/, with no PortMaster control.txt anywhere
#   all     "started PID at UPTIME s", "rss KB hwm KB" and "cpu TICKS UPTIME" (the game's
#           processor time in 100ths of a second) about every 250 ms while the game runs,
#           "status N", "log HEX" (its output), "records PATH HEX" for every records
#           file on the system, then "done"; the machine then idles until the host ends it.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sh scripts/print-help.sh scripts/make-system-image.sh; }
case "${1:-}" in
  mipsel) arch=mipsel; debian_arch=mipsel; kernel_package=linux-image-4kc-malta
    modules=(loop squashfs) ;;
  armel) arch=armel; debian_arch=armhf; kernel_package=linux-image-armmp
    modules=(virtio_pci virtio_blk virtio_gpu virtio_input virtio_console evdev joydev uinput crc32c_generic ext4) ;;
  arm64) arch=arm64; debian_arch=arm64; kernel_package=linux-image-arm64
    modules=(virtio_pci virtio_blk virtio_gpu virtio_input evdev crc32c_generic ext4) ;;
  -h|--help) usage; exit 0 ;;
  *) echo "make-system-image.sh: the argument is the target, mipsel, armel or arm64 (try --help)" >&2; exit 2 ;;
esac
folder="build-system/$arch"
root="$folder/root"
packages=("$kernel_package" busybox-static)
wanted="$debian_arch ${packages[*]}"

if [ ! -f "$root/.glissade-packages" ] || [ "$(cat "$root/.glissade-packages")" != "$wanted" ]; then
  source scripts/debian-sources.sh
  if [ ${#sources[@]} -eq 0 ]; then
    echo "make-system-image.sh: apt knows no Debian archive on this machine (run apt-get update first)" >&2
    exit 1
  fi
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "Unpacking ${packages[*]} ($debian_arch) into $root"
  rm -rf "$root" "$root.partial"
  mkdir -p "$folder"
  mmdebstrap --quiet --variant=extract --architectures="$debian_arch" --include="$(IFS=,; echo "${packages[*]}")" \
    --hook-dir=/usr/share/mmdebstrap/hooks/merged-usr \
    "$suite" "$root.partial" "${sources[@]}" >/dev/null 2>"$folder/mmdebstrap.log" ||
    { cat "$folder/mmdebstrap.log" >&2; exit 1; }
  mv "$root.partial" "$root"
  echo "$wanted" > "$root/.glissade-packages"
fi

kernel=$(ls "$root"/boot/vmlinuz-* | head -n 1)
version=${kernel##*/vmlinuz-}
moddir="$root/usr/lib/modules/$version"
[ -f "$moddir/modules.dep" ] || depmod -b "$root" "$version"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage"/{bin,dev,proc,sys,tmp,modules,media}
cp "$root/bin/busybox" "$stage/bin/busybox"

# The modules asked for and all they need, in an order in which each loads after what it needs.
normal() { echo "${1//-/_}"; }
declare -A placed=()
order=()
path_of() {  # a module's file as modules.dep names it, from its name
  local name; name=$(normal "$1")
  awk -F: -v want="$name" '{ file = $1; n = file; sub(/.*\//, "", n); sub(/\.ko.*$/, "", n); gsub(/-/, "_", n)
    if (n == want) { print file; exit } }' "$moddir/modules.dep"
}
add_module() {
  local file="$1" dep
  [ -n "${placed[$file]:-}" ] && return 0
  placed[$file]=1
  for dep in $(awk -F: -v want="$file" '$1 == want { print $2; exit }' "$moddir/modules.dep"); do
    add_module "$dep"
  done
  order+=("$file")
}
for module in "${modules[@]}"; do
  file=$(path_of "$module")
  if [ -z "$file" ]; then
    if grep -q "/$(normal "$module").ko" "$moddir/modules.builtin" 2>/dev/null; then continue; fi
    echo "make-system-image.sh: the $version kernel has no module $module" >&2
    exit 1
  fi
  add_module "$file"
done
for file in "${order[@]}"; do
  cp "$moddir/$file" "$stage/modules/"
  basename "$file" >> "$stage/modules/order"
done

# The console's part, common to the machines: what differs is how the game gets there.
# The ARM boards keep the game on a card, one writable disk.
read -r -d '' mount_card <<'EOF' || true
mkdir -p /media/card /media/home
i=0
while [ ! -e /dev/vda ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
mount -t ext4 /dev/vda /media/card || say "cannot mount the card"
export HOME=/media/home
EOF
case "$arch" in
  mipsel) console=ttyS0
    read -r -d '' mount_game <<'EOF' || true
# OpenDingux keeps its packages on the card and loop-mounts them read-only when they start.
mkdir -p /opk /media/home
mount -t squashfs -o loop,ro /media/data/apps/glissade.opk /opk || say "cannot mount the package"
export HOME=/media/home
game_folder=/opk
EOF
    ;;
  armel) console=ttyAMA0
    read -r -d '' mount_game <<'EOF' || true
# The card holds the unpacked bundle folder, or it is MiyooCFW's card.
game_folder=$(ls -d /media/card/glissade-* 2>/dev/null | head -n 1)
if [ -f /media/card/gmenu2x/sections/games/glissade.lnk ]; then
  # MiyooCFW's card is /mnt. Its menu starts a game by the exec line of the game's link,
  # from the folder of the program that line names.
  umount /media/card && mkdir -p /mnt
  mount -t ext4 /dev/vda /mnt || say "cannot mount the card at /mnt"
  launch=$(sed -n 's/^exec=//p' /mnt/gmenu2x/sections/games/glissade.lnk)
  game_folder=$(dirname "$launch")
  say "menu link starts $launch"
fi
if [ -x /media/card/test-pad/uinput-pad ]; then
  pad_port=$(ls /dev/vport*p* 2>/dev/null | head -n 1)
  # Words for the pad program (--xpad) and for the game's launcher (--buttons pc), when the test gives them.
  pad_options=$(cat /media/card/test-pad/pad-options 2>/dev/null)
  game_options=$(cat /media/card/test-pad/game-options 2>/dev/null)
  /media/card/test-pad/uinput-pad $pad_options "$pad_port" > /tmp/pad.log 2>&1 &
  # The library looks for joysticks once, as the game starts.
  i=0
  while ! grep -q '^ready' /tmp/pad.log && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
  say "pad on $pad_port: $(head -n 1 /tmp/pad.log)"
fi
EOF
    ;;
  arm64) console=ttyAMA0
    read -r -d '' mount_game <<'EOF' || true
# The card holds the port unpacked in its ports folder, as PortMaster installs it.
game_folder=/media/card/ports
launch="sh Glissade.sh"
EOF
    ;;
esac
case "$arch" in armel|arm64) mount_game="$mount_card"$'\n'"$mount_game" ;; esac

cat > "$stage/init" <<EOF
#!/bin/busybox sh
# The console's start, as a handheld's system does it: devices, the game's medium, then its
# launcher started as its own session leader, as console launchers start their programs.
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
say() { echo "glissade-guest: \$*" > /dev/$console; }
hex() { od -An -v -tx1 "\$1" | tr -d ' \n'; }
while read -r module; do insmod "/modules/\$module" || say "cannot load \$module"; done < /modules/order
# What starts the game in its folder, unless the medium names another command.
launch="sh glissade.sh"
# The drivers' devices appear in the background; the game needs the display and the keyboard's console.
i=0
while [ ! -e /dev/fb0 ] && [ \$i -lt 100 ]; do sleep 0.1; i=\$((i + 1)); done
$mount_game
say "booted \$(cut -d' ' -f1 /proc/uptime) s"

cd "\$game_folder"
setsid \$launch \$game_options > /tmp/game.log 2>&1 < /dev/null &
pid=\$!
say "started \$pid at \$(cut -d" " -f1 /proc/uptime) s"
while [ -d /proc/\$pid ]; do
  rss=\$(sed -n 's/^VmRSS:[^0-9]*\([0-9]*\).*/\1/p' /proc/\$pid/status 2>/dev/null)
  hwm=\$(sed -n 's/^VmHWM:[^0-9]*\([0-9]*\).*/\1/p' /proc/\$pid/status 2>/dev/null)
  [ -n "\$rss" ] && say "rss \$rss hwm \$hwm"
  # The game's processor time so far (user and system, in the kernel's 100ths of a second) and the uptime.
  cpu=\$(awk '{ print \$14 + \$15 }' /proc/\$pid/stat 2>/dev/null)
  [ -n "\$cpu" ] && say "cpu \$cpu \$(cut -d' ' -f1 /proc/uptime)"
  sleep 0.25
done
wait \$pid
status=\$?
say "status \$status"
say "log \$(hex /tmp/game.log)"
# Every records file of the system, wherever the game put it.
find / \( -path /proc -o -path /sys -o -path /dev \) -prune -o -name '*.scd' -print | while read -r file; do
  say "records \$file \$(hex "\$file")"
done
# Back on the text console, where a player would see it.
echo "Glissade ended with status \$status" > /dev/tty1
say "done"
sync
# The host looks at the screen once more, then ends the machine.
while :; do sleep 60; done
EOF
chmod 755 "$stage/init"

cp "$kernel" "$folder/kernel.partial"
mv "$folder/kernel.partial" "$folder/kernel"
(cd "$stage" && find . | LC_ALL=C sort | cpio --quiet -o -H newc -R 0:0 | gzip -9n) > "$folder/initramfs.cpio.gz.partial"
mv "$folder/initramfs.cpio.gz.partial" "$folder/initramfs.cpio.gz"
echo "System image for $arch: $folder/kernel ($version), $folder/initramfs.cpio.gz (${#order[@]} modules)"
