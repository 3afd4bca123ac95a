// A stand-in for a console's pad on a booted test machine: makes a joystick with uinput
// whose buttons SDL 1.2 numbers 0 to 18 exactly as the console's, then presses and
// releases them on the commands it reads, one a line, from a channel to the test host.
//
//   uinput_pad [--uinput PATH] [--xpad] CHANNEL
//
// CHANNEL is a path opened for reading and writing (a virtio serial port such as
// /dev/vport0p1, a FIFO, a serial line), or "-" for standard input and output. Once the
// joystick's device nodes are there it writes "ready EVENT_NODE [JS_NODE]" (to standard
// output as well); then for each command "ok", or "error WHAT":
//
//   press N        button N (0 to 18) goes down
//   release N      button N comes up
//   tap N MS       button N goes down, and up again MS milliseconds later
//   quit           the joystick goes away and the program ends (status 0)
//
// With --xpad it is instead a pad as Linux's xpad driver reports an Xbox-style controller:
// the keys BTN_A, BTN_B, BTN_X, BTN_Y, BTN_TL, BTN_TR, BTN_SELECT, BTN_START, BTN_MODE,
// BTN_THUMBL and BTN_THUMBR, which SDL numbers 0 to 10 in that order (so button N of the
// commands is the Nth of them), the left stick as ABS_X and ABS_Y and the d-pad as
// ABS_HAT0X and ABS_HAT0Y, which SDL reports as hat 0. Two more commands move them:
//
//   hat X Y        the d-pad: X -1 left, 1 right, Y -1 up, 1 down, 0 centred
//   axis N VALUE   the left stick's axis N (0 across, 1 down) to VALUE, -32768 to 32767
//
// Button numbers. Both of Linux's joystick interfaces that SDL 1.2 reads number a
// device's buttons by key code, first the codes from BTN_JOYSTICK up, then those from
// BTN_MISC to just below BTN_JOYSTICK: SDL's event-device driver (its key_map) and the
// kernel's joydev (/dev/input/js*) alike. So the 19 consecutive codes from BTN_TRIGGER
// (= BTN_JOYSTICK) up are buttons 0 to 18, whichever interface SDL opens. SDL takes an
// event device for a joystick only when it has the X and Y axes and BTN_TRIGGER, BTN_A
// or BTN_1 (the codes include BTN_TRIGGER and BTN_A): hence the two axes, which stay at 0.
//
// SDL looks for joysticks once, as the game starts: start the pad first and wait for its
// "ready". (SDL tries /dev/input/event0, event1, ... up to the first number missing.)
//
// It is built statically for the console's processor, so it runs on a bare test system;
// it is C, so the test scripts can build it with the cross C compiler alone.
// Without uinput it says so and ends with status 1.

#define _GNU_SOURCE  // makedev, mknod, cfmakeraw and nanosleep under -std=c11

#include <linux/input.h>
#include <linux/uinput.h>

#include <errno.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <dirent.h>
#include <sys/ioctl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

enum { kButtonCount = 19, kFirstCode = BTN_TRIGGER };
_Static_assert(kFirstCode + kButtonCount - 1 < BTN_TRIGGER_HAPPY, "the codes stay in the joystick and gamepad ranges");

// The keys of an Xbox-style pad under xpad, in SDL's order of them.
static const int kXpadKeys[] = {BTN_A,      BTN_B,     BTN_X,    BTN_Y,      BTN_TL,    BTN_TR,
                                BTN_SELECT, BTN_START, BTN_MODE, BTN_THUMBL, BTN_THUMBR};
enum { kXpadButtonCount = sizeof kXpadKeys / sizeof kXpadKeys[0] };

// The pad this run makes: the console's 19 buttons, or the xpad pad.
static bool xpad = false;

static int buttonCount(void) { return xpad ? kXpadButtonCount : kButtonCount; }
static int buttonCode(int button) { return xpad ? kXpadKeys[button] : kFirstCode + button; }

static void sleepMs(long ms) {
  struct timespec rest = {ms / 1000, (ms % 1000) * 1000000L};
  while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
  }
}

static bool writeAll(int fd, const void* data, size_t size) {
  const char* bytes = data;
  while (size > 0) {
    ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= (size_t)written;
  }
  return true;
}

static bool emit(int pad, int type, int code, int value) {
  struct input_event event;
  memset(&event, 0, sizeof event);
  event.type = (__u16)type;
  event.code = (__u16)code;
  event.value = value;
  return writeAll(pad, &event, sizeof event);
}

static bool setButton(int pad, int button, int value) {
  return emit(pad, EV_KEY, buttonCode(button), value) && emit(pad, EV_SYN, SYN_REPORT, 0);
}

static bool setHat(int pad, int x, int y) {
  return emit(pad, EV_ABS, ABS_HAT0X, x) && emit(pad, EV_ABS, ABS_HAT0Y, y) && emit(pad, EV_SYN, SYN_REPORT, 0);
}

static bool setAxis(int pad, int axis, int value) {
  return emit(pad, EV_ABS, axis == 0 ? ABS_X : ABS_Y, value) && emit(pad, EV_SYN, SYN_REPORT, 0);
}

static int openUinput(const char* wanted) {
  const char* paths[] = {wanted, "/dev/uinput", "/dev/input/uinput"};
  for (size_t i = 0; i < sizeof paths / sizeof paths[0]; ++i) {
    const char* path = paths[i];
    if (path == NULL) continue;
    int fd = open(path, O_WRONLY | O_NONBLOCK);
    if (fd >= 0 || wanted != NULL) {
      if (fd < 0) fprintf(stderr, "uinput_pad: cannot open %s: %s\n", path, strerror(errno));
      return fd;
    }
  }
  fprintf(stderr, "uinput_pad: no uinput device (/dev/uinput): is the uinput module loaded?\n");
  return -1;
}

// The joystick: 19 buttons and the X and Y axes, or the xpad pad's buttons, stick and d-pad.
// The legacy set-up record works on every kernel with uinput, the consoles' old ones too.
static bool createPad(int pad) {
  bool ok = ioctl(pad, UI_SET_EVBIT, EV_KEY) == 0 && ioctl(pad, UI_SET_EVBIT, EV_ABS) == 0 &&
            ioctl(pad, UI_SET_EVBIT, EV_SYN) == 0;
  for (int button = 0; ok && button < buttonCount(); ++button) ok = ioctl(pad, UI_SET_KEYBIT, buttonCode(button)) == 0;
  ok = ok && ioctl(pad, UI_SET_ABSBIT, ABS_X) == 0 && ioctl(pad, UI_SET_ABSBIT, ABS_Y) == 0;
  if (xpad) ok = ok && ioctl(pad, UI_SET_ABSBIT, ABS_HAT0X) == 0 && ioctl(pad, UI_SET_ABSBIT, ABS_HAT0Y) == 0;
  if (!ok) {
    fprintf(stderr, "uinput_pad: uinput refused the buttons or axes: %s\n", strerror(errno));
    return false;
  }
  struct uinput_user_dev setup;
  memset(&setup, 0, sizeof setup);
  snprintf(setup.name, sizeof setup.name, xpad ? "Glissade test pad (xpad)" : "Glissade test pad");
  setup.id.bustype = BUS_VIRTUAL;
  setup.id.vendor = 0x1;
  setup.id.product = 0x1;
  setup.id.version = 1;
  const int axes[] = {ABS_X, ABS_Y};
  for (size_t i = 0; i < sizeof axes / sizeof axes[0]; ++i) {
    setup.absmin[axes[i]] = xpad ? -32768 : -32767;
    setup.absmax[axes[i]] = 32767;
  }
  if (xpad) {
    setup.absmin[ABS_HAT0X] = setup.absmin[ABS_HAT0Y] = -1;
    setup.absmax[ABS_HAT0X] = setup.absmax[ABS_HAT0Y] = 1;
  }
  if (!writeAll(pad, &setup, sizeof setup) || ioctl(pad, UI_DEV_CREATE) != 0) {
    fprintf(stderr, "uinput_pad: uinput did not make the joystick: %s\n", strerror(errno));
    return false;
  }
  return true;
}

// The node /dev/input/NAME of the handler NAME (eventN, jsN) of the input device whose
// sysfs folder is /sys/class/input/INPUT. devtmpfs makes it; on a system without devtmpfs
// or mdev it is made here from the numbers in sysfs after a short wait.
static bool readyNode(const char* handler, char* node, size_t size) {
  snprintf(node, size, "/dev/input/%s", handler);
  struct stat seen;
  for (int tries = 0; tries < 200; ++tries) {
    if (stat(node, &seen) == 0) return true;
    sleepMs(10);
  }
  char devPath[128];
  snprintf(devPath, sizeof devPath, "/sys/class/input/%s/dev", handler);
  FILE* numbers = fopen(devPath, "r");
  unsigned major = 0, minor = 0;
  bool known = numbers != NULL && fscanf(numbers, "%u:%u", &major, &minor) == 2;
  if (numbers != NULL) fclose(numbers);
  mkdir("/dev/input", 0755);
  if (!known || mknod(node, S_IFCHR | 0660, makedev(major, minor)) != 0) {
    fprintf(stderr, "uinput_pad: %s did not appear and could not be made\n", node);
    return false;
  }
  return true;
}

// Finds the joystick's event node and, when joydev is there, its js node.
static bool findNodes(int pad, char* eventNode, char* jsNode, size_t size) {
  char sysname[64] = "";
  if (ioctl(pad, UI_GET_SYSNAME(sizeof sysname), sysname) < 0) {
    fprintf(stderr, "uinput_pad: the kernel does not name the joystick's input device: %s\n", strerror(errno));
    return false;
  }
  char folder[128];
  snprintf(folder, sizeof folder, "/sys/class/input/%s", sysname);
  eventNode[0] = jsNode[0] = '\0';
  // The handlers attach as the device is registered; joydev is a module and may come later.
  // A handler whose node cannot be had is given up at once.
  bool eventDone = false, jsDone = false;
  for (int tries = 0; tries < 100 && !(eventDone && jsDone); ++tries) {
    DIR* entries = opendir(folder);
    if (entries != NULL) {
      struct dirent* entry;
      while ((entry = readdir(entries)) != NULL) {
        if (strncmp(entry->d_name, "event", 5) == 0 && !eventDone) {
          eventDone = true;
          if (!readyNode(entry->d_name, eventNode, size)) eventNode[0] = '\0';
        } else if (strncmp(entry->d_name, "js", 2) == 0 && !jsDone) {
          jsDone = true;
          if (!readyNode(entry->d_name, jsNode, size)) jsNode[0] = '\0';
        }
      }
      closedir(entries);
    }
    if (!(eventDone && jsDone)) sleepMs(10);
  }
  if (eventNode[0] == '\0') {
    fprintf(stderr, "uinput_pad: %s has no usable event handler (is evdev there?)\n", folder);
    return false;
  }
  return true;
}

static bool parseNumber(const char* text, long low, long high, long* number) {
  char* end = NULL;
  errno = 0;
  long value = strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < low || value > high) return false;
  *number = value;
  return true;
}

// Carries out one command line; writes the answer to REPLY. Returns false on "quit".
static bool carryOut(int pad, char* line, char* reply, size_t size) {
  char* words[4] = {NULL};
  int count = 0;
  for (char* word = strtok(line, " \t\r"); word != NULL; word = strtok(NULL, " \t\r")) {
    if (count == 4) {
      snprintf(reply, size, "error too many words\n");
      return true;
    }
    words[count++] = word;
  }
  if (count == 0) {
    reply[0] = '\0';
    return true;
  }
  const char* command = words[0];
  long button = 0, ms = 0, first = 0, second = 0;
  bool press = strcmp(command, "press") == 0, release = strcmp(command, "release") == 0,
       tap = strcmp(command, "tap") == 0;
  bool hat = xpad && strcmp(command, "hat") == 0, axis = xpad && strcmp(command, "axis") == 0;
  if (strcmp(command, "quit") == 0 && count == 1) {
    snprintf(reply, size, "ok\n");
    return false;
  }
  if (hat || axis) {
    bool ok = count == 3 && (hat ? parseNumber(words[1], -1, 1, &first) && parseNumber(words[2], -1, 1, &second)
                                 : parseNumber(words[1], 0, 1, &first) && parseNumber(words[2], -32768, 32767, &second));
    if (!ok)
      snprintf(reply, size, "error %s takes %s\n", command, hat ? "X and Y, each -1, 0 or 1" : "an axis 0 or 1 and a value -32768 to 32767");
    else if (hat ? setHat(pad, (int)first, (int)second) : setAxis(pad, (int)first, (int)second))
      snprintf(reply, size, "ok\n");
    else
      snprintf(reply, size, "error uinput refused the event\n");
  } else if (!(press || release || tap)) {
    snprintf(reply, size, "error unknown command %.40s (press, release, tap, %squit)\n", command, xpad ? "hat, axis, " : "");
  } else if (count != (tap ? 3 : 2) || !parseNumber(words[1], 0, buttonCount() - 1, &button) ||
             (tap && !parseNumber(words[2], 0, 60000, &ms))) {
    snprintf(reply, size, "error %s takes %s%d%s\n", command, "a button 0 to ", buttonCount() - 1,
             tap ? " and milliseconds 0 to 60000" : "");
  } else {
    bool ok = setButton(pad, (int)button, press || tap ? 1 : 0);
    if (ok && tap) {
      sleepMs(ms);
      ok = setButton(pad, (int)button, 0);
    }
    snprintf(reply, size, ok ? "ok\n" : "error uinput refused the event\n");
  }
  return true;
}

int main(int argc, char** argv) {
  const char* uinputPath = NULL;
  const char* channelPath = NULL;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--uinput") == 0 && i + 1 < argc) {
      uinputPath = argv[++i];
    } else if (strcmp(argv[i], "--xpad") == 0) {
      xpad = true;
    } else if (channelPath == NULL && (argv[i][0] != '-' || strcmp(argv[i], "-") == 0)) {
      channelPath = argv[i];
    } else {
      channelPath = NULL;
      break;
    }
  }
  if (channelPath == NULL) {
    fprintf(stderr, "usage: uinput_pad [--uinput PATH] [--xpad] CHANNEL   (CHANNEL: a path, or - for standard input)\n");
    return 2;
  }

  int in = 0, out = 1;
  bool device = false;
  if (strcmp(channelPath, "-") != 0) {
    in = out = open(channelPath, O_RDWR | O_NOCTTY);
    if (in < 0) {
      fprintf(stderr, "uinput_pad: cannot open %s: %s\n", channelPath, strerror(errno));
      return 1;
    }
    struct stat seen;
    device = fstat(in, &seen) == 0 && S_ISCHR(seen.st_mode);
    // A serial line would echo the commands back and hold them until a whole line came.
    struct termios mode;
    if (isatty(in) && tcgetattr(in, &mode) == 0) {
      cfmakeraw(&mode);
      tcsetattr(in, TCSANOW, &mode);
    }
  }

  int pad = openUinput(uinputPath);
  if (pad < 0 || !createPad(pad)) return 1;
  char eventNode[96], jsNode[96];
  if (!findNodes(pad, eventNode, jsNode, sizeof eventNode)) {
    ioctl(pad, UI_DEV_DESTROY);
    return 1;
  }
  char reply[160];
  snprintf(reply, sizeof reply, "ready %s%s%s\n", eventNode, jsNode[0] ? " " : "", jsNode);
  // Said on standard output too, where the test system can wait for it: on a virtio
  // serial port the write waits until the host side is connected.
  if (out != 1) {
    fputs(reply, stdout);
    fflush(stdout);
  }
  if (!writeAll(out, reply, strlen(reply))) {
    fprintf(stderr, "uinput_pad: cannot write to %s: %s\n", channelPath, strerror(errno));
    ioctl(pad, UI_DEV_DESTROY);
    return 1;
  }

  char line[256];
  size_t used = 0;
  bool running = true;
  while (running) {
    char byte;
    ssize_t got = read(in, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      fprintf(stderr, "uinput_pad: cannot read %s: %s\n", channelPath, strerror(errno));
      break;
    }
    if (got == 0) {
      // A serial port with no host on the other side reads as ended: wait for the host.
      if (!device) break;
      sleepMs(50);
      continue;
    }
    if (byte != '\n') {
      if (used + 1 < sizeof line) line[used++] = byte;
      continue;
    }
    line[used] = '\0';
    used = 0;
    running = carryOut(pad, line, reply, sizeof reply);
    if (reply[0] != '\0' && !writeAll(out, reply, strlen(reply))) break;
  }
  ioctl(pad, UI_DEV_DESTROY);
  close(pad);
  return 0;
}
