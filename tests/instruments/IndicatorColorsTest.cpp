// Unlit colours of gauges and LEDs, derived from the lit ones.
#include <gtest/gtest.h>

#include "IndicatorColors.h"

namespace {

TEST(UnlitSegmentColor, IsTwentyTwoHundredthsOfEachChannelRounded)
{
    EXPECT_EQ(UnlitSegmentColor(0xFF00FF00), 0xFF003800u);  // green 56
    EXPECT_EQ(UnlitSegmentColor(0xFFFFFFFF), 0xFF383838u);
    EXPECT_EQ(UnlitSegmentColor(0xFF191919), 0xFF060606u);  // 25 x 0.22 = 5.5 rounds up
    EXPECT_EQ(UnlitSegmentColor(0xFF171717), 0xFF050505u);  // 23 x 0.22 = 5.06
    EXPECT_EQ(UnlitSegmentColor(0x80FF0000), 0x80380000u);  // alpha kept
}

TEST(UnlitLedColor, IsAThirdOfEachChannelRemainderDropped)
{
    EXPECT_EQ(UnlitLedColor(0xFF00FF00), 0xFF005500u);  // the default lime
    EXPECT_EQ(UnlitLedColor(0xFF00FFFF), 0xFF005555u);  // aqua
    EXPECT_EQ(UnlitLedColor(0xFFFF0000), 0xFF550000u);  // red
    EXPECT_EQ(UnlitLedColor(0xFF020508), 0xFF000102u);
    EXPECT_EQ(UnlitLedColor(0x40FFFFFF), 0x40555555u);
}

}  // namespace
