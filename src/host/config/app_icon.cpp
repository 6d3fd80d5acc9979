// Draws the icon with coverage-sampled shapes, so every size is smooth without an image file.
#include "host/config/app_icon.h"

#include <algorithm>
#include <cmath>

namespace vorp {
namespace {

struct Colour {
  double r, g, b;
};

constexpr Colour kCard{0.20, 0.20, 0.22};
constexpr Colour kLabel{0.88, 0.88, 0.90};
constexpr Colour kLabelText{0.35, 0.35, 0.40};
constexpr Colour kWave{0.55, 0.30, 0.95};

// Inside a rounded rectangle, in unit coordinates.
bool inRoundedRect(double x, double y, double left, double top, double right, double bottom, double radius) {
  // Clamps the point into the rectangle shrunk by the radius, then measures the distance to that
  // clamped point. For example, the corner (left, top) with radius 0.08 lies about 0.113 from
  // (left+0.08, top+0.08), so it falls outside.
  if (x < left || x > right || y < top || y > bottom) return false;
  double cx = std::clamp(x, left + radius, right - radius);
  double cy = std::clamp(y, top + radius, bottom - radius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

// The colour at a point, or none (transparent).
bool colourAt(double x, double y, Colour& colour) {
  // The card outline decides transparency. The label and its text lines then override the card and
  // return early, so the waveform is drawn only outside the label.
  if (!inRoundedRect(x, y, 0.12, 0.04, 0.88, 0.96, 0.08)) return false;
  colour = kCard;
  if (inRoundedRect(x, y, 0.20, 0.10, 0.80, 0.34, 0.03)) {
    colour = kLabel;
    // Two lines of "writing" on the label: the product's name at small sizes.
    bool line =
        (y > 0.16 && y < 0.20 && x > 0.26 && x < 0.74) || (y > 0.25 && y < 0.28 && x > 0.26 && x < 0.58);
    if (line) colour = kLabelText;
    return true;
  }
  if (x > 0.18 && x < 0.82) {
    // t runs from 0 to 1 across the wave's width; the sin(t·π) envelope pins both ends to the
    // centre line at 0.64, and sin(6πt) gives three full cycles.
    double t = (x - 0.18) / 0.64;
    double envelope = std::sin(t * M_PI);
    double wave = 0.64 + 0.20 * envelope * std::sin(t * 6.0 * M_PI);
    if (std::abs(y - wave) < 0.045) colour = kWave;
  }
  return true;
}

}  // namespace

std::vector<std::uint8_t> paintAppIcon(int size) {
  constexpr int kSamples = 4;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      double r = 0, g = 0, b = 0;
      int covered = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // Each sample sits at the centre of one cell of a 4 by 4 grid inside the pixel, scaled
          // to unit coordinates by dividing by size.
          double x = (column + (sx + 0.5) / kSamples) / size;
          double y = (row + (sy + 0.5) / kSamples) / size;
          Colour colour{};
          if (!colourAt(x, y, colour)) continue;
          r += colour.r, g += colour.g, b += colour.b;
          ++covered;
        }
      }
      std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(row) * size + column) * 4];
      // Colour is averaged over covered samples only, so edge pixels keep the shape's full colour
      // and coverage goes into alpha: 8 of 16 samples gives alpha lround(127.5) = 128. Uncovered
      // pixels keep the vector's zeros.
      if (covered) {
        pixel[0] = static_cast<std::uint8_t>(std::lround(255 * r / covered));
        pixel[1] = static_cast<std::uint8_t>(std::lround(255 * g / covered));
        pixel[2] = static_cast<std::uint8_t>(std::lround(255 * b / covered));
      }
      pixel[3] = static_cast<std::uint8_t>(std::lround(255.0 * covered / (kSamples * kSamples)));
    }
  }
  return pixels;
}

}  // namespace vorp
