#include "ui/trail_drawing.h"

// glWindowPos2i is OpenGL 1.4, which the headers declare only on request.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "sim/world_state.h"
#include "ui/trails.h"

namespace {

// The trails are drawn on the processor into a picture of the window that
// GL takes in one call: 1000 full trails are a quarter of a million pieces,
// which Mesa's software renderer took over half a second to draw as lines.
// Only the rectangle the trails span is painted and handed over (the frame is
// white around it), so that a few trails cost little more than lines would.
struct Picture {
    std::vector<std::uint32_t> pixels;   // 0xAARRGGBB, bottom row first
    int capacityWidth = 0, capacityHeight = 0;
    int width = 0, height = 0;           // of the frame being drawn
    int left = 0, right = -1;            // the columns and rows painted (y downwards); none while
    int top = 0, bottom = -1;            // right < left
};
Picture picture;

// Pixels are 0xAARRGGBB words, which GL takes as they are (GL_BGRA with
// GL_UNSIGNED_INT_8_8_8_8_REV) on any byte order.
constexpr std::uint32_t White = 0xffffffff;

// The oldest piece is three quarters of the way to white: faded, but a whole
// orbit still reads as one.
constexpr double FadeAtTheEnd = 0.75;

// A particle's colour as whole steps of 255, taken once a frame.
struct Shade {
    int red, green, blue;
};

int level(double component) { return static_cast<int>(255 * std::clamp(component, 0.0, 1.0) + 0.5); }

Shade shadeOf(const Particle& p) { return {level(p.red), level(p.green), level(p.blue)}; }
Shade shades[MaxParticles];

// How far towards white a piece of each age is, in 65536ths.
struct Fades {
    int toWhite[TrailFrames];
    Fades() {
        for (int age = 0; age < TrailFrames; ++age)
            toWhite[age] = static_cast<int>(65536 * FadeAtTheEnd * age / TrailFrames);
    }
};
const Fades fades;

std::uint32_t colourAt(const Shade& s, int age) {
    const int f = fades.toWhite[age];
    const auto paler = [f](int c) { return static_cast<std::uint32_t>(c + ((255 - c) * f >> 16)); };
    return 0xff000000u | paler(s.red) << 16 | paler(s.green) << 8 | paler(s.blue);
}

// Cuts the piece from (x0, y0) to (x1, y1) to the picture, where pixel
// centres lie from 0 to width - 1; false when nothing of it is inside
// (Liang and Barsky's clipping, which also refuses what is not finite).
bool clip(double& x0, double& y0, double& x1, double& y1) {
    double from = 0, to = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 + 0.5, picture.width - 0.5 - x0, y0 + 0.5, picture.height - 0.5 - y0};
    for (int k = 0; k < 4; ++k) {
        if (!std::isfinite(p[k]) || !std::isfinite(q[k])) return false;
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0) from = std::max(from, t);
        else to = std::min(to, t);
    }
    if (from > to) return false;
    x1 = x0 + to * dx;
    y1 = y0 + to * dy;
    x0 += from * dx;
    y0 += from * dy;
    return true;
}

bool inside(double x, double y) {
    return x >= -0.5 && x < picture.width - 0.5 && y >= -0.5 && y < picture.height - 0.5;
}

// (x, y) inside the picture, or on its far edges by rounding.
void plot(double x, double y, std::uint32_t colour) {
    const int column = std::min(static_cast<int>(x + 0.5), picture.width - 1);
    const int row = std::min(static_cast<int>(y + 0.5), picture.height - 1);
    picture.pixels[static_cast<std::size_t>(picture.height - 1 - row) * picture.width + column] = colour;
}

// A pixel for every pixel the piece advances along its longer axis. Most
// pieces lie inside and are shorter than a pixel: their two ends are all.
void piece(double x0, double y0, double x1, double y1, std::uint32_t colour) {
    if (!(inside(x0, y0) && inside(x1, y1)) && !clip(x0, y0, x1, y1)) return;
    const double dx = x1 - x0, dy = y1 - y0;
    const int steps = static_cast<int>(std::max(std::fabs(dx), std::fabs(dy))) + 1;
    plot(x0, y0, colour);
    if (steps > 1) {
        const double sx = dx / steps, sy = dy / steps;
        for (int k = 1; k < steps; ++k) plot(x0 + k * sx, y0 + k * sy, colour);
    }
    plot(x1, y1, colour);
}


// The pixels from `low` to `high` that `size` pixels show, or false.
bool shown(double low, double high, int size, int& first, int& last) {
    if (!(low <= high) || high < -0.5 || low >= size - 0.5) return false;
    first = static_cast<int>(std::max(low, -0.5) + 0.5);
    last = std::min(static_cast<int>(std::min(high, size - 0.5) + 0.5), size - 1);
    return true;
}

// Calls `each(i, older, newer, age of newer)` for every joined piece, the
// oldest first.
template <typename Each>
void forEachPiece(int particles, Each each) {
    for (int age = trailLength() - 1; age > 0; --age) {
        const TrailPoint *older = trailFrame(age), *newer = trailFrame(age - 1);
        for (int i = 0; i < particles; ++i)
            if (newer[i].joined) each(i, older[i], newer[i], age - 1);
    }
}

// The rectangle of pixels the finite pieces reach into, made white.
void clearSpan(int particles) {
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    forEachPiece(particles, [&](int, const TrailPoint& a, const TrailPoint& b, int) {
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
        x0 = std::min({x0, static_cast<double>(a.x), static_cast<double>(b.x)});
        x1 = std::max({x1, static_cast<double>(a.x), static_cast<double>(b.x)});
        y0 = std::min({y0, static_cast<double>(a.y), static_cast<double>(b.y)});
        y1 = std::max({y1, static_cast<double>(a.y), static_cast<double>(b.y)});
    });
    if (!shown(x0, x1, picture.width, picture.left, picture.right) ||
        !shown(y0, y1, picture.height, picture.top, picture.bottom)) {
        picture.right = picture.left - 1;
        return;
    }
    for (int y = picture.top; y <= picture.bottom; ++y)
        std::fill_n(&picture.pixels[static_cast<std::size_t>(picture.height - 1 - y) * picture.width + picture.left],
                    picture.right - picture.left + 1, White);
}

}  // namespace

void setAsideTrailPicture(int width, int height) {
    picture.capacityWidth = std::max(0, width);
    picture.capacityHeight = std::max(0, height);
    picture.pixels.assign(static_cast<std::size_t>(picture.capacityWidth) * picture.capacityHeight, White);
}

void paintTrails(int width, int height) {
    const WorldState& w = world;
    picture.width = std::clamp(width, 0, picture.capacityWidth);
    picture.height = std::clamp(height, 0, picture.capacityHeight);
    const int particles = std::min(trailParticles(), w.particleCount);
    clearSpan(particles);
    if (picture.right < picture.left) return;
    for (int i = 0; i < particles; ++i) shades[i] = shadeOf(w.particles[i]);
    forEachPiece(particles, [&](int i, const TrailPoint& older, const TrailPoint& newer, int age) {
        piece(older.x, older.y, newer.x, newer.y, colourAt(shades[i], age));
    });
}

unsigned trailPixel(int x, int y) {
    if (x < picture.left || x > picture.right || y < picture.top || y > picture.bottom) return 0xffffff;
    return picture.pixels[static_cast<std::size_t>(picture.height - 1 - y) * picture.width + x] & 0xffffff;
}

void drawTrails(int width, int height) {
    paintTrails(width, height);
    if (picture.right < picture.left) return;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, picture.width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, picture.left);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, picture.height - 1 - picture.bottom);
    glWindowPos2i(picture.left, height - 1 - picture.bottom);
    glDrawPixels(picture.right - picture.left + 1, picture.bottom - picture.top + 1, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, picture.pixels.data());
    // The labels' bitmaps are unpacked with the same settings.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}
