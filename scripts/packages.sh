# The Debian packages the project needs, by purpose. Sourced by play.sh and test.sh.
BUILD_PACKAGES=(cmake g++ make pkg-config libsdl1.2-dev libsdl-ttf2.0-dev ttf-bitstream-vera)
# sdl12-compat runs the same binary in an enlarged window on a desktop.
PLAY_PACKAGES=(libsdl1.2-compat)
# python3 runs the whole-game tests; libsdl1.2-compat lets them check the enlarged window of play.sh.
TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev valgrind xvfb xauth xdotool imagemagick python3 libsdl1.2-compat)
# clang's libFuzzer (in Debian's compiler runtime package) builds the fuzz targets of test.sh and scripts/fuzz-campaign.sh.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
TEST_PACKAGES+=("${FUZZ_PACKAGES[@]}")
