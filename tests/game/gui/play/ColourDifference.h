#pragma once

#include <cstdint>

namespace GUI {

// A colour in CIE L*a*b* (D65 white).
struct LabColour {
  double l = 0;
  double a = 0;
  double b = 0;
};

// An sRGB colour (channels 0 to 255, fractions allowed: an average of
// pixels) in CIE L*a*b*.
LabColour LabOf(double red, double green, double blue);

// The CIEDE2000 difference of two colours (parameters kL = kC = kH = 1).
double Ciede2000(const LabColour& first, const LabColour& second);

}  // namespace GUI
