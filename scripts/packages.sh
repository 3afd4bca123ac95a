# The Debian packages the project needs, by purpose. Sourced by play.sh and test.sh.
BUILD_PACKAGES=(cmake g++ make pkg-config libsdl1.2-dev libsdl-ttf2.0-dev ttf-bitstream-vera)
# sdl12-compat runs the same binary in an enlarged window on a desktop.
PLAY_PACKAGES=(libsdl1.2-compat)
# Building the Debian package: dpkg-shlibdeps (dpkg-dev) finds its dependencies, file tells it the programs.
PACKAGE_PACKAGES=(dpkg-dev file)
# python3 runs the whole-game tests; libsdl1.2-compat lets them check the enlarged window of play.sh;
# the package tests build the package and check it with lintian, and make an OpenDingux package
# of a made-up bundle with squashfs-tools.
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev valgrind xvfb xauth xdotool imagemagick python3 libsdl1.2-compat
  "${PACKAGE_PACKAGES[@]}" lintian squashfs-tools)
# The console builds (test.sh --console ARCH, bundle.sh ARCH): the sysroot maker, the
# emulator and the cross compilers; binutils' readelf finds the libraries a bundle needs;
# squashfs-tools makes and lists the OpenDingux package (bundle.sh mipsel --opk).
CONSOLE_PACKAGES=(mmdebstrap qemu-user binutils squashfs-tools)
console_compiler_package() { echo "crossbuild-essential-$1"; }
# clang's libFuzzer (in Debian's compiler runtime package) builds the fuzz targets of test.sh and scripts/fuzz-campaign.sh.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
TEST_PACKAGES+=("${FUZZ_PACKAGES[@]}")
# The booted console tests (test.sh --console-system ARCH): qemu's full-system emulators and
# the BIOS of the malta board's display card (seabios); the kernel's modules are ordered with
# kmod's depmod, the initramfs packed with cpio, the package unpacked and packed again with
# squashfs-tools and the ARM card made with e2fsprogs' mkfs.ext4. The console build's and the
# bundle's packages come on top (CONSOLE_PACKAGES and TEST_PACKAGES' python3 and imagemagick).
SYSTEM_TEST_PACKAGES=(qemu-system-mips qemu-system-arm seabios squashfs-tools cpio kmod e2fsprogs mmdebstrap
  python3 imagemagick)
# The web build and its tests (bundle.sh web, play.sh --web, test.sh --web): Debian's emscripten
# (its SDL 1.2 and SDL_ttf are built in, no download), and headless Chromium driven by
# chromedriver through python3-selenium.
WEB_PACKAGES=(emscripten chromium chromium-driver python3-selenium python3)
