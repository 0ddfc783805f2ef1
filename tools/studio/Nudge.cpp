#include "tools/studio/Nudge.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The value as the shortest decimal that reads back as it: its digits as a
// whole number and the power of ten of its last digit and of its first.
struct Decimal {
    double digits = 0.0;
    int last = 0;
    int leading = 0;
};

Decimal Shortest(float value) {
    char text[48];
    const auto written = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::scientific);
    *written.ptr = 0;
    // "d.ddde±x": the mantissa's digits, then the exponent of the first.
    const char* exponent = std::find(static_cast<const char*>(text), static_cast<const char*>(written.ptr), 'e');
    Decimal decimal;
    decimal.leading = std::atoi(exponent + 1);
    const char* point = std::find(static_cast<const char*>(text), exponent, '.');
    const int fraction = point == exponent ? 0 : static_cast<int>(exponent - point - 1);
    decimal.last = decimal.leading - fraction;
    std::string whole(static_cast<const char*>(text), point);
    if (point != exponent) whole.append(point + 1, exponent);
    decimal.digits = std::strtod(whole.c_str(), nullptr);
    return decimal;
}

int StepPower(const Decimal& decimal) {
    return decimal.digits == 0.0 ? -3 : std::max(decimal.leading - 1, -3);
}

}  // namespace

float NudgeStep(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", StepPower(Shortest(value)));
    return std::strtof(text, nullptr);
}

float Nudged(float value, int direction) {
    const Decimal decimal = Shortest(value);
    const int step = StepPower(decimal);
    // The value in steps: exact while its last digit is on the grid, and
    // rounded to the grid when it lies between (1.23 goes to 1.3 or 1.1).
    const double steps = decimal.last >= step ? decimal.digits * std::pow(10.0, decimal.last - step)
                                              : decimal.digits / std::pow(10.0, step - decimal.last);
    const double grid = std::round(steps + direction);
    // Read back from its decimal text, so the float is the nearest to it.
    char text[64];
    std::snprintf(text, sizeof text, "%.0fe%d", grid, step);
    return std::strtof(text, nullptr);
}
