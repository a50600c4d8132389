// The end-to-end scripts' eyes: reads the X screen straight from the server, faster than a
// screenshot through an image tool, which matters when the scripts poll for a condition.
//   xprobe shot <file.png>             the whole screen as a PNG
//   xprobe pixel <x> <y>               the screen's colour there as "r,g,b"
//   xprobe filepixel <file> <x> <y>    a picture's colour there as "r,g,b"
//   xprobe still <x> <y> <w> <h> <ms> <seconds>
//                                      waits until two looks at the area <ms> apart are the
//                                      same; exit status 1 when it still changes after <seconds>
#include <QImage>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

int Usage() {
    std::fprintf(
        stderr,
        "usage: xprobe shot FILE | pixel X Y | filepixel FILE X Y | still X Y W H MS SECONDS\n");
    return 2;
}

bool Number(const char* text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < -100000 || value > 100000) return false;
    out = static_cast<int>(value);
    return true;
}

int Shift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// One look at a rectangle of the root window, as 0xRRGGBB values row by row; empty when the
// rectangle is not on the screen.
std::vector<unsigned> Grab(Display* display, int x, int y, int w, int h) {
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > attributes.width || y + h > attributes.height)
        return {};
    XImage* image = XGetImage(display, root, x, y, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) return {};
    const int rs = Shift(image->red_mask), gs = Shift(image->green_mask),
              bs = Shift(image->blue_mask);
    const unsigned long rm = image->red_mask >> rs, gm = image->green_mask >> gs,
                        bm = image->blue_mask >> bs;
    std::vector<unsigned> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const unsigned long p = XGetPixel(image, i, j);
            // Channels of fewer than 8 bits are spread over 0..255.
            const unsigned r = static_cast<unsigned>(((p >> rs) & rm) * 255 / (rm ? rm : 1));
            const unsigned g = static_cast<unsigned>(((p >> gs) & gm) * 255 / (gm ? gm : 1));
            const unsigned b = static_cast<unsigned>(((p >> bs) & bm) * 255 / (bm ? bm : 1));
            pixels[static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)] =
                (r << 16) | (g << 8) | b;
        }
    XDestroyImage(image);
    return pixels;
}

void PrintColour(unsigned rgb) {
    std::printf("%u,%u,%u\n", (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "filepixel") {
        int x = 0, y = 0;
        if (argc != 5 || !Number(argv[3], x) || !Number(argv[4], y)) return Usage();
        const QImage image(QString::fromLocal8Bit(argv[2]));
        if (image.isNull() || !image.valid(x, y)) {
            std::fprintf(stderr, "xprobe: no pixel %d,%d in %s\n", x, y, argv[2]);
            return 1;
        }
        PrintColour(image.pixel(x, y) & 0xffffffu);
        return 0;
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xprobe: cannot open the display\n");
        return 1;
    }
    const int screenW = DisplayWidth(display, DefaultScreen(display));
    const int screenH = DisplayHeight(display, DefaultScreen(display));
    int status = 0;
    if (command == "shot" && argc == 3) {
        const std::vector<unsigned> pixels = Grab(display, 0, 0, screenW, screenH);
        QImage image(screenW, screenH, QImage::Format_RGB32);
        for (int j = 0; j < screenH && !pixels.empty(); ++j)
            std::memcpy(image.scanLine(j),
                        pixels.data() + static_cast<size_t>(j) * static_cast<size_t>(screenW),
                        static_cast<size_t>(screenW) * 4);
        // Quality 100: no compression; the file is read back at once and thrown away.
        if (pixels.empty() || !image.save(QString::fromLocal8Bit(argv[2]), "PNG", 100)) {
            std::fprintf(stderr, "xprobe: could not write %s\n", argv[2]);
            status = 1;
        }
    } else if (command == "pixel" && argc == 4) {
        int x = 0, y = 0;
        if (!Number(argv[2], x) || !Number(argv[3], y)) return Usage();
        const std::vector<unsigned> pixel = Grab(display, x, y, 1, 1);
        if (pixel.empty()) {
            std::fprintf(stderr, "xprobe: %d,%d is off the screen\n", x, y);
            status = 1;
        } else {
            PrintColour(pixel[0]);
        }
    } else if (command == "still" && argc == 8) {
        int x = 0, y = 0, w = 0, h = 0, ms = 0, seconds = 0;
        if (!Number(argv[2], x) || !Number(argv[3], y) || !Number(argv[4], w) ||
            !Number(argv[5], h) || !Number(argv[6], ms) || !Number(argv[7], seconds) || ms < 1 ||
            seconds < 0)
            return Usage();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        std::vector<unsigned> before = Grab(display, x, y, w, h);
        if (before.empty()) {
            std::fprintf(stderr, "xprobe: the area is off the screen\n");
            status = 1;
        } else {
            status = 1;
            while (std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                std::vector<unsigned> now = Grab(display, x, y, w, h);
                if (now == before) {
                    status = 0;
                    break;
                }
                before = std::move(now);
            }
        }
    } else {
        status = Usage();
    }
    XCloseDisplay(display);
    return status;
}
