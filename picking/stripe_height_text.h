#pragma once
// A stripe's height in percent of the luff and the text that names it in an
// export header ("Camber 60"). The height is kept as a fraction; its percent
// is taken on the fraction's shortest decimal, so 0.6 gives exactly 60 where
// the single-precision product 0.6f * 100 gives 60.0000038.

#include <string>

namespace tv {

// The single-precision value nearest to 100 times the shortest decimal of
// p_fraction: 0.6f gives 60, 0.275f gives 27.5.
float StripeHeightPercent(float p_fraction);

// The shortest decimal that reads back to the same single-precision value,
// in plain notation with "." as decimal point: 60 gives "60", 27.5 "27.5".
std::string StripeHeightText(float p_percent);

}  // namespace tv
