#!/usr/bin/env python3
"""The stand-in pad on a booted ARM machine: Debian's armhf kernel under qemu-system-arm
(the virt board), an initramfs with busybox, the uinput, evdev, joydev and virtio serial
modules, uinput_pad reading its commands from the virtio serial port "pad" (as in the
booted console tests), and sdl_pad_probe run with the armel bundle's loader and SDL. The
host taps buttons 0 to 18 in turn; SDL must report them as buttons 0 to 18 in that order,
through the event device (SDL's first choice) and through the joystick device
(/dev/input/jsN, named with SDL_JOYSTICK_DEVICE). Every command is answered, bad ones
with "error"; the pad outlasts the host's going away; "quit" ends it with status 0.
Takes about 25 s.

    pad_numbers.py --system-root build-system/armel/root --bundle dist/glissade-VERSION-armel.tar.gz
                   --pad build-armel/tests/uinput_pad --probe build-armel/tests/sdl_pad_probe

The system root holds what mmdebstrap --variant=extract unpacks of linux-image-armmp and
busybox-static for armhf: boot/vmlinuz-*, usr/lib/modules/VERSION/ and bin/busybox.
"""

import argparse
import glob
import os
import queue
import shutil
import socket
import subprocess
import sys
import tarfile
import tempfile
import threading
import time

# The guest's /init. The pad reads its commands from the virtio serial port "pad", as in
# the booted console tests; the probes write on the serial console, each after a line
# "check: probe INTERFACE", and the guest's own findings are lines "check: ...".
INIT = r"""#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc; mount -t sysfs sys /sys; mount -t devtmpfs dev /dev
for module in $MODULES; do
  [ -f /modules/$module.ko ] && { insmod /modules/$module.ko || echo "check: insmod $module failed"; }
done
i=0; while ! ls /dev/vport*p* >/dev/null 2>&1 && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done
port=$(ls /dev/vport*p* 2>/dev/null | head -n 1)
/uinput_pad "$port" > /tmp/pad.out 2>/tmp/pad.err &
pad=$!
i=0; while ! grep -q '^ready' /tmp/pad.out && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done
js=$(sed -n 's/^ready [^ ]* //p' /tmp/pad.out)
[ -n "$js" ] || echo "check: no js node"
for interface in evdev joydev; do
  echo "check: probe $interface"
  if [ $interface = joydev ]; then export SDL_JOYSTICK_DEVICE=$js; fi
  (cd /bundle && SDL_VIDEODRIVER=dummy ./lib/$LOADER --library-path lib /sdl_pad_probe 60)
  echo "check: $interface status $?"
done
wait $pad; echo "check: pad status $?"
sed 's/^/check: pad said /' /tmp/pad.err
echo "check: done"
poweroff -f
"""
MODULES = ("evdev", "joydev", "uinput", "virtio_mmio", "virtio_console")

faults = []


def fault(text):
    faults.append(text)


def build_initramfs(options, stage, image):
    root = options.system_root
    modules_folders = glob.glob(os.path.join(root, "usr/lib/modules/*")) + glob.glob(os.path.join(root, "lib/modules/*"))
    if not modules_folders:
        sys.exit("pad_numbers: %s has no lib/modules/VERSION" % root)
    os.makedirs(os.path.join(stage, "modules"))
    for name in MODULES:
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
        f.write(INIT.replace("$LOADER", loaders[0]).replace("$MODULES", " ".join(MODULES)))
    os.chmod(os.path.join(stage, "init"), 0o755)
    for program in ("uinput_pad", "sdl_pad_probe", "bin/busybox"):
        os.chmod(os.path.join(stage, program), 0o755)
    names = subprocess.run(["find", "."], cwd=stage, check=True, capture_output=True).stdout
    archive = subprocess.run(["cpio", "-o", "-H", "newc", "--quiet"], cwd=stage, input=names,
                             check=True, capture_output=True).stdout
    with open(image, "wb") as f:
        f.write(archive)


class Guest:
    """The machine's serial console, read line by line on a thread of its own."""

    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT)
        self.lines = queue.Queue()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.process.stdout:
            self.lines.put(raw.decode(errors="replace").rstrip("\r\n"))
        self.lines.put(None)

    def until(self, wanted, deadline):
        """Reads lines until one for which wanted(line) holds; returns it, or None at the
        deadline or the end of the output."""
        while True:
            try:
                line = self.lines.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                return None
            if line is None:
                return None
            self.seen.append(line)
            if wanted(line):
                return line


class Channel:
    """The host's end of the virtio serial port: qemu serves it on a unix socket."""

    def __init__(self, path, deadline):
        while True:
            self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                self.sock.connect(path)
                break
            except OSError:
                self.sock.close()
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.1)
        self.pending = b""

    def line(self, deadline):
        while b"\n" not in self.pending:
            self.sock.settimeout(max(0.01, deadline - time.monotonic()))
            try:
                data = self.sock.recv(4096)
            except OSError:  # the time ran out, or the guest's end went away
                return None
            if not data:
                return None
            self.pending += data
        line, self.pending = self.pending.split(b"\n", 1)
        return line.decode(errors="replace")

    def ask(self, command, deadline):
        try:
            self.sock.sendall((command + "\n").encode())
        except OSError:
            return None
        return self.line(deadline)

    def close(self):
        self.sock.close()


def probe_round(guest, channel, interface, deadline):
    """One probe: waits until SDL has the joystick open, taps buttons 0 to 18 and checks
    that SDL reported each, in turn, under its own number."""
    if guest.until(lambda line: line == "check: probe " + interface, deadline) is None:
        fault("%s: the probe did not start" % interface)
        return
    joystick = guest.until(lambda line: line.startswith(("joystick ", "no ")), deadline)
    if joystick is None or not joystick.endswith("buttons 19 axes 2"):
        fault("%s: SDL does not see the pad as 19 buttons and 2 axes: %s" % (interface, joystick))
        return
    for button in range(19):
        answer = channel.ask("tap %d 20" % button, deadline)
        if answer != "ok":
            fault("%s: the pad answered %r to tap %d" % (interface, answer, button))
            return
    start = len(guest.seen)
    if guest.until(lambda line: line.startswith("check: %s status" % interface), deadline) is None:
        fault("%s: the probe did not end" % interface)
        return
    lines = guest.seen[start:]
    events = [line for line in lines if line.startswith(("down ", "up "))]
    # The joystick interface first reports every button as released.
    while events and events[0].startswith("up "):
        events.pop(0)
    wanted = [word % n for n in range(19) for word in ("down %d", "up %d")]
    if events != wanted:
        fault("%s: SDL reported %s, not buttons 0 to 18 in turn" % (interface, " ".join(events)))
    if lines[-1] != "check: %s status 0" % interface:
        fault("%s: the probe ended with %s" % (interface, lines[-1]))


def run_checks(guest, socket_path):
    deadline = time.monotonic() + 240
    channel = Channel(socket_path, deadline)
    ready = channel.line(deadline)
    if ready is None or not ready.startswith("ready /dev/input/event"):
        fault("the pad did not say ready with its event node: %r" % ready)
        return
    probe_round(guest, channel, "evdev", deadline)
    # The host side of the port goes away for a while (the pad reads that as the end of
    # the file) and comes back: the pad waits for it.
    channel.close()
    time.sleep(1)
    channel = Channel(socket_path, deadline)
    probe_round(guest, channel, "joydev", deadline)
    for command in ("bogus", "press 19", "tap 3", "release x", "press 2 3"):
        answer = channel.ask(command, deadline)
        if answer is None or not answer.startswith("error "):
            fault("the pad answered %r to the bad command %r" % (answer, command))
    answer = channel.ask("quit", deadline)
    if answer != "ok":
        fault("the pad answered %r to quit" % answer)
    end = guest.until(lambda line: line.startswith("check: pad status"), deadline)
    if end != "check: pad status 0":
        fault("quit did not end the pad with status 0: %r" % end)
    if guest.until(lambda line: line == "check: done", deadline) is None:
        fault("the guest did not finish")
    channel.close()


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
    guest = None
    try:
        initramfs = os.path.join(scratch, "initramfs.cpio")
        build_initramfs(options, os.path.join(scratch, "stage"), initramfs)
        socket_path = os.path.join(scratch, "pad.sock")
        guest = Guest(["qemu-system-arm", "-M", "virt,highmem=off", "-cpu", "cortex-a15", "-m", "256",
                       "-kernel", kernels[-1], "-initrd", initramfs,
                       "-append", "console=ttyAMA0 rdinit=/init loglevel=1",
                       "-display", "none", "-serial", "stdio", "-monitor", "none", "-nic", "none", "-no-reboot",
                       "-device", "virtio-serial-device",
                       "-chardev", "socket,id=pad,path=%s,server=on,wait=off" % socket_path,
                       "-device", "virtserialport,chardev=pad,name=pad"])
        run_checks(guest, socket_path)
    finally:
        if guest is not None:
            if guest.process.poll() is None:
                guest.process.kill()
            guest.process.wait()
        shutil.rmtree(scratch, ignore_errors=True)

    for line in guest.seen:
        if line.startswith("check: ") and not line.startswith(("check: probe", "check: evdev", "check: joydev",
                                                                 "check: pad status", "check: done")):
            fault("the guest says: " + line[len("check: "):])
    if faults:
        print("pad_numbers: the guest's last lines:\n  " + "\n  ".join(guest.seen[-15:]), file=sys.stderr)
    for text in faults:
        print("pad_numbers: " + text, file=sys.stderr)
    print("pad_numbers: %s" % ("%d faults" % len(faults) if faults else
                               "SDL numbers the pad's buttons 0 to 18 through both joystick interfaces"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
