/*
 * Converts sRGB channels to CIE L*a*b* and measures the CIEDE2000 difference between two such
 * colours. LabOf linearises each channel, mixes the results into XYZ scaled by the white point,
 * and bends each axis with the Lab curve. Ciede2000 stretches a* for low-chroma colours, then
 * weights the lightness, chroma and hue differences and adds a rotation term.
 */
#include "tests/game/gui/play/ColourDifference.h"

#include <cmath>
#include <numbers>

namespace GUI {

namespace {


// Channels run 0 to 255; 255 gives 1 and 0 gives 0.
double Linear(double channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double LabCurve(double t) {
  constexpr double kEpsilon = 216.0 / 24389.0;
  constexpr double kKappa = 24389.0 / 27.0;
  // The straight segment sends 0 to 16/116, so black comes out with L = 0.
  return t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16.0) / 116.0;
}

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }
double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// The hue angle in degrees, 0 to 360; 0 for a grey.
double Hue(double b, double a) {
  if (a == 0 && b == 0) return 0;
  const double h = Degrees(std::atan2(b, a));
  return h < 0 ? h + 360.0 : h;
}

// At c = 25 the ratio is sqrt(0.5), about 0.707.
double Pow7Ratio(double c) { return std::sqrt(std::pow(c, 7) / (std::pow(c, 7) + std::pow(25.0, 7))); }

}  // namespace

LabColour LabOf(double red, double green, double blue) {
  const double r = Linear(red), g = Linear(green), b = Linear(blue);
  // For white, x's weights sum to 0.95047, so x = 1 and a* = 0.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  const double fx = LabCurve(x), fy = LabCurve(y), fz = LabCurve(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double Ciede2000(const LabColour& first, const LabColour& second) {
  const double meanChroma = (std::hypot(first.a, first.b) + std::hypot(second.a, second.b)) / 2;
  const double g = 0.5 * (1 - Pow7Ratio(meanChroma));
  const double a1 = (1 + g) * first.a, a2 = (1 + g) * second.a;
  const double c1 = std::hypot(a1, first.b), c2 = std::hypot(a2, second.b);
  const double h1 = Hue(first.b, a1), h2 = Hue(second.b, a2);
  // With either chroma zero, the hue difference is zero and the mean hue is the plain sum.
  const bool grey = c1 * c2 == 0;
  double dh = grey ? 0 : h2 - h1;
  // Takes the short way round: h1 = 350, h2 = 10 gives -340, then 20.
  if (dh > 180) dh -= 360;
  if (dh < -180) dh += 360;
  const double dL = second.l - first.l;
  const double dC = c2 - c1;
  const double dH = 2 * std::sqrt(c1 * c2) * std::sin(Radians(dh / 2));
  const double meanL = (first.l + second.l) / 2;
  const double meanC = (c1 + c2) / 2;
  double meanH = h1 + h2;
  if (!grey) {
    meanH = (h1 + h2) / 2;
    // Across the 0/360 seam, 350 and 10 average to 180, then 0.
    if (std::fabs(h1 - h2) > 180) meanH += h1 + h2 < 360 ? 180 : -180;
  }
  const double t = 1 - 0.17 * std::cos(Radians(meanH - 30)) + 0.24 * std::cos(Radians(2 * meanH)) +
                   0.32 * std::cos(Radians(3 * meanH + 6)) - 0.20 * std::cos(Radians(4 * meanH - 63));
  const double turn = 30 * std::exp(-std::pow((meanH - 275) / 25, 2));
  const double rc = 2 * Pow7Ratio(meanC);
  const double sl = 1 + 0.015 * std::pow(meanL - 50, 2) / std::sqrt(20 + std::pow(meanL - 50, 2));
  const double sc = 1 + 0.045 * meanC;
  const double sh = 1 + 0.015 * meanC * t;
  const double rt = -std::sin(Radians(2 * turn)) * rc;
  return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

}  // namespace GUI
