// The inspector's nudges write the short decimal a maker would type: every
// value from 0.01 to 9.99 in hundredths, nudged up and down, checked against
// the same nudge done in whole thousandths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tools/studio/Nudge.h"
#include "tools/studio/SourceEdit.h"

namespace {

// Thousandths as the file would read them: 1300 is "1.3", 90 is "0.09".
std::string ThousandthsText(long thousandths) {
    std::string text = std::to_string(thousandths / 1000);
    long fraction = thousandths % 1000;
    if (fraction == 0) return text;
    std::string digits = std::to_string(1000 + fraction).substr(1);
    while (digits.back() == '0') digits.pop_back();
    return text + "." + digits;
}

// The nudge in whole numbers: a tenth of the leading decimal place, the
// result on that grid, halves away from zero.
long NudgedThousandths(long value, int direction) {
    const long step = value < 100 ? 1 : value < 1000 ? 10 : 100;
    const long twice = 2 * value + 2 * direction * step;  // in half-thousandths
    const long steps = (twice + step) / (2 * step);        // rounded, halves up (all positive here)
    return steps * step;
}

}  // namespace

TEST(Nudge, WritesTheShortDecimalForEveryHundredthUpToTen) {
    int wrong = 0;
    for (long hundredths = 1; hundredths <= 999; ++hundredths) {
        const std::string text = ThousandthsText(hundredths * 10);
        const float value = std::strtof(text.c_str(), nullptr);
        ASSERT_EQ(FloatText(value), text);
        for (int direction : {-1, +1}) {
            const std::string expected = ThousandthsText(NudgedThousandths(hundredths * 10, direction));
            const std::string written = FloatText(Nudged(value, direction));
            if (written != expected && ++wrong <= 10)
                ADD_FAILURE() << text << (direction > 0 ? " +" : " -") << " wrote " << written << ", not "
                              << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(Nudge, StepsByATenthOfTheLeadingPlace) {
    struct Case {
        const char* value;
        const char* down;
        const char* up;
    };
    const Case cases[] = {
        {"1.4", "1.3", "1.5"},      {"1.2", "1.1", "1.3"},     {"1.7", "1.6", "1.8"},  {"0.08", "0.079", "0.081"},
        {"0.01", "0.009", "0.011"}, {"0", "-0.001", "0.001"}, {"60", "59", "61"},     {"9.9", "9.8", "10"},
        {"1", "0.9", "1.1"},        {"-1.4", "-1.5", "-1.3"}, {"1.23", "1.1", "1.3"},
        {"123456", "110000", "130000"},
    };
    for (const Case& c : cases) {
        const float value = std::strtof(c.value, nullptr);
        EXPECT_EQ(FloatText(Nudged(value, -1)), c.down) << c.value;
        EXPECT_EQ(FloatText(Nudged(value, +1)), c.up) << c.value;
    }
}

TEST(Nudge, NumbersAreWrittenWithoutAnExponent) {
    EXPECT_EQ(FloatText(0.00001f), "0.00001");
    EXPECT_EQ(FloatText(100000000.0f), "100000000");
    EXPECT_EQ(FloatText(0.90045017f), "0.90045017");
    EXPECT_EQ(FloatText(-0.0f), "0");
}
