/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions. Text that the
 * code page cannot hold becomes "?".
 */
#include "Codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Codepage, MapsEveryByteToUtf8AndBack) {
    // All 256 single bytes survive the round trip to UTF-8 and back, so no byte value is lost or
    // merged with another.
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(byte)), byte) << b;
    }
}

TEST(Codepage, ConvertsGermanText) {
    EXPECT_EQ(Cp1252ToUtf8("Kl\xE4r\x61nlage Gro\xDF\x62\xFCttel \x96 20 \xB0\x43, 5 \x80"),
              "Kläranlage Großbüttel – 20 °C, 5 €");
    EXPECT_EQ(Utf8ToCp1252("ÄÖÜäöüß µ³"), "\xC4\xD6\xDC\xE4\xF6\xFC\xDF \xB5\xB3");
}

TEST(Codepage, ReplacesWhatWindows1252CannotHold) {
    EXPECT_EQ(Utf8ToCp1252("α"), "?");     // Greek alpha
    EXPECT_EQ(Utf8ToCp1252("\xC3"), "?");  // cut sequence
    EXPECT_EQ(Utf8ToCp1252("a\xFF"
                           "b"),
              "a?b");  // no UTF-8 lead byte
}

}  // namespace
