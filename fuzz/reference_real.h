// The fuzz references' number, 50 decimal digits over MPFR, and the extended format's limits in it.
#pragma once

#include <boost/multiprecision/mpfr.hpp>

namespace normq::fuzz {

using Real = boost::multiprecision::mpfr_float_50;

// Powers of two of extended: its smallest normal, 2^-16382, and its smallest subnormal.
constexpr long kExtendedMinExponent = -16382;
constexpr long kExtendedSubnormalStep = -16445;

}  // namespace normq::fuzz
