#!/usr/bin/env python3
"""The stand-in pad on a booted ARM machine: Debian's armhf kernel under qemu-system-arm
(the virt board), an initramfs with busybox, the uinput, evdev and joydev modules,
uinput_pad, and sdl_pad_probe run with the armel bundle's loader and SDL. The pad taps
buttons 0 to 18 in turn; SDL must report them as buttons 0 to 18 in that order, through
the event device (SDL's first choice) and through the joystick device (/dev/input/jsN,
named with SDL_JOYSTICK_DEVICE). Bad commands get an "error" answer, "quit" ends the pad
with status 0. Takes about 40 s.

    pad_numbers.py --system-root build-system/armel/root --bundle dist/glissade-VERSION-armel.tar.gz
                   --pad build-armel/tests/uinput_pad --probe build-armel/tests/sdl_pad_probe

The system root holds what mmdebstrap --variant=extract unpacks of linux-image-armmp and
busybox-static for armhf: boot/vmlinuz-*, usr/lib/modules/VERSION/ and bin/busybox.
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import tarfile
import tempfile

# The guest's /init. It answers on the serial console with lines "check: ...", and the
# probe's and the pad's own lines under "evdev: ", "joydev: " and "pad: ".
INIT = r"""#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc; mount -t sysfs sys /sys; mount -t devtmpfs dev /dev
for module in /modules/*.ko; do insmod "$module" || echo "check: insmod $module failed"; done
mkfifo /tmp/commands
/uinput_pad - < /tmp/commands > /tmp/pad.out 2>&1 &
pad=$!
exec 3>/tmp/commands
i=0; while ! grep -q '^ready' /tmp/pad.out && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done
js=$(sed -n 's/^ready [^ ]* //p' /tmp/pad.out)
probe() {
  (cd /bundle && SDL_VIDEODRIVER=dummy ./lib/$LOADER --library-path lib /sdl_pad_probe 20 > /tmp/probe.out 2>&1) &
  probe=$!
  sleep 3
  n=0; while [ $n -le 18 ]; do echo "tap $n 20" >&3; sleep 0.1; n=$((n+1)); done
  wait $probe; echo "check: $1 status $?"
  sed "s/^/$1: /" /tmp/probe.out
}
probe evdev
if [ -n "$js" ]; then SDL_JOYSTICK_DEVICE=$js probe joydev; else echo "check: no js node"; fi
printf 'bogus\npress 19\ntap 3\nrelease x\nquit\n' >&3
wait $pad; echo "check: pad status $?"
sed 's/^/pad: /' /tmp/pad.out
echo "check: done"
poweroff -f
"""

faults = []


def fault(text):
    faults.append(text)


def build_initramfs(options, stage, image):
    root = options.system_root
    modules_folders = glob.glob(os.path.join(root, "usr/lib/modules/*")) + glob.glob(os.path.join(root, "lib/modules/*"))
    if not modules_folders:
        sys.exit("pad_numbers: %s has no lib/modules/VERSION" % root)
    os.makedirs(os.path.join(stage, "modules"))
    for name in ("evdev", "joydev", "uinput"):
        found = glob.glob(os.path.join(modules_folders[0], "kernel", "**", name + ".ko"), recursive=True)
        if found:  # else built into the kernel
            shutil.copy(found[0], os.path.join(stage, "modules", name + ".ko"))
    for folder in ("bin", "dev", "proc", "sys", "tmp"):
        os.makedirs(os.path.join(stage, folder), exist_ok=True)
    shutil.copy(os.path.join(root, "bin", "busybox"), os.path.join(stage, "bin", "busybox"))
    shutil.copy(options.pad, os.path.join(stage, "uinput_pad"))
    shutil.copy(options.probe, os.path.join(stage, "sdl_pad_probe"))
    with tarfile.open(options.bundle) as archive:
        archive.extractall(os.path.join(stage, "unpacked"))
    top = os.listdir(os.path.join(stage, "unpacked"))
    os.rename(os.path.join(stage, "unpacked", top[0]), os.path.join(stage, "bundle"))
    os.rmdir(os.path.join(stage, "unpacked"))
    loaders = [name for name in os.listdir(os.path.join(stage, "bundle", "lib")) if name.startswith("ld-")]
    if len(loaders) != 1:
        sys.exit("pad_numbers: the bundle's lib/ holds %d loaders, not one" % len(loaders))
    with open(os.path.join(stage, "init"), "w") as f:
        f.write(INIT.replace("$LOADER", loaders[0]))
    os.chmod(os.path.join(stage, "init"), 0o755)
    for program in ("uinput_pad", "sdl_pad_probe", "bin/busybox"):
        os.chmod(os.path.join(stage, program), 0o755)
    names = subprocess.run(["find", "."], cwd=stage, check=True, capture_output=True).stdout
    archive = subprocess.run(["cpio", "-o", "-H", "newc", "--quiet"], cwd=stage, input=names,
                             check=True, capture_output=True).stdout
    with open(image, "wb") as f:
        f.write(archive)


def check_probe(lines, interface):
    """SDL's view through one interface: 19 buttons, each tapped in turn."""
    mine = [line[len(interface) + 2:] for line in lines if line.startswith(interface + ": ")]
    if "check: %s status 0" % interface not in lines:
        fault("%s: the probe did not end well: %s" % (interface, mine[-3:]))
    joystick = [line for line in mine if line.startswith("joystick ")]
    if not joystick or not joystick[0].endswith("buttons 19 axes 2"):
        fault("%s: SDL does not see the pad as 19 buttons and 2 axes: %s" % (interface, joystick))
    events = [line for line in mine if line.startswith(("down ", "up "))]
    # The joystick interface first reports every button as released.
    while events and events[0].startswith("up "):
        events.pop(0)
    wanted = [word % n for n in range(19) for word in ("down %d", "up %d")]
    if events != wanted:
        fault("%s: SDL reported %s, not buttons 0 to 18 in turn" % (interface, " ".join(events)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--system-root", required=True)
    parser.add_argument("--bundle", required=True, help="the armel bundle, dist/glissade-VERSION-armel.tar.gz")
    parser.add_argument("--pad", required=True, help="uinput_pad built for armel")
    parser.add_argument("--probe", required=True, help="sdl_pad_probe built for armel")
    options = parser.parse_args()
    kernels = sorted(glob.glob(os.path.join(options.system_root, "boot", "vmlinuz-*")))
    if not kernels:
        sys.exit("pad_numbers: no kernel in %s/boot" % options.system_root)

    scratch = tempfile.mkdtemp(prefix="glissade-pad-")
    try:
        initramfs = os.path.join(scratch, "initramfs.cpio")
        build_initramfs(options, os.path.join(scratch, "stage"), initramfs)
        command = ["qemu-system-arm", "-M", "virt,highmem=off", "-cpu", "cortex-a15", "-m", "256",
                   "-kernel", kernels[-1], "-initrd", initramfs, "-append", "console=ttyAMA0 rdinit=/init loglevel=1",
                   "-display", "none", "-serial", "stdio", "-monitor", "none", "-nic", "none", "-no-reboot"]
        try:
            run = subprocess.run(command, capture_output=True, timeout=240, stdin=subprocess.DEVNULL)
            output = run.stdout.decode(errors="replace")
        except subprocess.TimeoutExpired as expired:
            output = (expired.stdout or b"").decode(errors="replace")
            fault("the machine did not power off within 240 s")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    lines = [line.rstrip("\r") for line in output.splitlines()]
    if "check: done" not in lines:
        fault("the guest did not finish; its last lines: %s" % lines[-10:])
    for line in lines:
        if line.startswith("check: insmod") or line == "check: no js node":
            fault(line[len("check: "):])
    ready = [line for line in lines if line.startswith("pad: ready ")]
    if not ready or not ready[0].split()[2].startswith("/dev/input/event"):
        fault("the pad did not say ready with its event node: %s" % ready)
    check_probe(lines, "evdev")
    check_probe(lines, "joydev")
    answers = [line[len("pad: "):] for line in lines if line.startswith("pad: ") and not line.startswith("pad: ready")]
    errors = [answer for answer in answers if answer.startswith("error ")]
    if len(errors) != 4:
        fault("the pad answered %d of the 4 bad commands with an error: %s" % (len(errors), errors))
    if answers.count("ok") != 2 * 19 + 1:
        fault("the pad answered ok %d times, not %d" % (answers.count("ok"), 2 * 19 + 1))
    if "check: pad status 0" not in lines:
        fault("quit did not end the pad with status 0")

    for text in faults:
        print("pad_numbers: " + text, file=sys.stderr)
    print("pad_numbers: %s" % ("%d faults" % len(faults) if faults else
                               "SDL numbers the pad's buttons 0 to 18 through both joystick interfaces"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
