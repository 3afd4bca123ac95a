// Reading the Linux framebuffer device's geometry, for the enlargement on a larger panel.
#include <fcntl.h>
#include <linux/fb.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "gfx/enlarge.h"

// Asks the framebuffer device for its visible size, colour depth and row length with two ioctl
// queries. The values in mode count only when this returns true.
bool readFramebufferMode(FramebufferMode& mode)
{
    const char* device = std::getenv("SDL_FBDEV");
    const int fd = open(device && *device ? device : "/dev/fb0", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    fb_var_screeninfo variable{};
    fb_fix_screeninfo fixed{};
    const bool known = ioctl(fd, FBIOGET_VSCREENINFO, &variable) == 0 && ioctl(fd, FBIOGET_FSCREENINFO, &fixed) == 0;
    close(fd);
    mode.width = static_cast<int>(variable.xres);
    mode.height = static_cast<int>(variable.yres);
    mode.bitsPerPixel = static_cast<int>(variable.bits_per_pixel);
    // The driver gives the row length, which can exceed width times bytes per pixel when rows are
    // padded.
    mode.lineBytes = static_cast<int>(fixed.line_length);
    return known;
}
