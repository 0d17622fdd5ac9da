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
    std::vector<std::uint32_t> pixels;   // BGRA bytes in memory order (GL's own), bottom row first
    int capacityWidth = 0, capacityHeight = 0;
    int width = 0, height = 0;           // of the frame being drawn
    int left = 0, right = -1;            // the columns and rows painted (y downwards); none while
    int top = 0, bottom = -1;            // right < left
};
Picture picture;

constexpr std::uint32_t White = 0xffffffff;

// The oldest piece is three quarters of the way to white: faded, but a whole
// orbit still reads as one.
constexpr double FadeAtTheEnd = 0.75;

std::uint32_t paler(double component, double age) {
    const double c = std::clamp(component, 0.0, 1.0);
    return static_cast<std::uint32_t>(255 * (c + (1 - c) * FadeAtTheEnd * age / TrailFrames) + 0.5);
}

std::uint32_t colourAt(const Particle& p, int age) {
    const std::uint32_t red = paler(p.red, age), green = paler(p.green, age), blue = paler(p.blue, age);
    const unsigned char bytes[4] = {static_cast<unsigned char>(blue), static_cast<unsigned char>(green),
                                    static_cast<unsigned char>(red), 255};
    std::uint32_t pixel;
    std::copy(bytes, bytes + 4, reinterpret_cast<unsigned char*>(&pixel));
    return pixel;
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
// pieces lie inside and span a pixel or two.
void piece(double x0, double y0, double x1, double y1, std::uint32_t colour) {
    if (!(inside(x0, y0) && inside(x1, y1)) && !clip(x0, y0, x1, y1)) return;
    const double dx = x1 - x0, dy = y1 - y0;
    const int steps = static_cast<int>(std::max(std::fabs(dx), std::fabs(dy))) + 1;
    const double sx = dx / steps, sy = dy / steps;
    for (int k = 0; k <= steps; ++k) plot(x0 + k * sx, y0 + k * sy, colour);
}


// The pixels from `low` to `high` that `size` pixels show, or false.
bool shown(double low, double high, int size, int& first, int& last) {
    if (!(low <= high) || high < -0.5 || low >= size - 0.5) return false;
    first = static_cast<int>(std::max(low, -0.5) + 0.5);
    last = std::min(static_cast<int>(std::min(high, size - 0.5) + 0.5), size - 1);
    return true;
}

// Calls `each(older, newer, age of newer)` for every joined piece, the oldest first.
template <typename Each>
void forEachPiece(int particles, Each each) {
    for (int age = trailLength() - 1; age > 0; --age)
        for (int i = 0; i < particles; ++i) {
            const TrailPoint newer = trailPoint(age - 1, i);
            if (newer.joined) each(i, trailPoint(age, i), newer, age - 1);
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
    forEachPiece(particles, [&](int i, const TrailPoint& older, const TrailPoint& newer, int age) {
        piece(older.x, older.y, newer.x, newer.y, colourAt(w.particles[i], age));
    });
}

unsigned trailPixel(int x, int y) {
    if (x < picture.left || x > picture.right || y < picture.top || y > picture.bottom) return 0xffffff;
    const auto* bytes = reinterpret_cast<const unsigned char*>(
        &picture.pixels[static_cast<std::size_t>(picture.height - 1 - y) * picture.width + x]);
    return static_cast<unsigned>(bytes[2]) << 16 | static_cast<unsigned>(bytes[1]) << 8 | bytes[0];
}

void drawTrails(int width, int height) {
    paintTrails(width, height);
    if (picture.right < picture.left) return;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, picture.width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, picture.left);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, picture.height - 1 - picture.bottom);
    glWindowPos2i(picture.left, height - 1 - picture.bottom);
    glDrawPixels(picture.right - picture.left + 1, picture.bottom - picture.top + 1, GL_BGRA, GL_UNSIGNED_BYTE,
                 picture.pixels.data());
    // The labels' bitmaps are unpacked with the same settings.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
}
