/*
 * Converts text between Windows-1252 bytes and UTF-8, and encodes and checks single UTF-8
 * sequences. Both directions share one 32-entry table for the bytes 0x80 … 0x9F. Every other byte
 * stands for the code point of the same number. Utf8ToCp1252 decodes each sequence by hand and
 * maps its code point back through the same table. Input it cannot map or decode becomes "?" and
 * never stops the conversion.
 */
#include "Codepage.h"

#include <array>
#include <cstdint>

namespace {

// Code points of the bytes 0x80 … 0x9F; 0 marks the five bytes that Windows-1252 leaves unset
// (they map to the C1 control of the same number).
constexpr std::array<char32_t, 32> kHighTable = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t ByteToCodePoint(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F) {
        const char32_t cp = kHighTable[b - 0x80];
        // An unset slot falls back to the byte itself, so every byte yields some code point.
        return cp ? cp : b;
    }
    return b;
}

char CodePointToByte(char32_t cp) {
    // Bytes 0x00 … 0x7F and 0xA0 … 0xFF are their own code points, so they map straight back.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    // A code point found in a slot gives that slot's byte. One equal to an unset slot's own byte
    // gives that byte back unchanged.
    for (std::size_t i = 0; i < kHighTable.size(); ++i) {
        if (kHighTable[i] == cp) return static_cast<char>(0x80 + i);
        if (kHighTable[i] == 0 && cp == 0x80 + i) return static_cast<char>(cp);
    }
    // Anything else becomes "?", for example a code point above U+00FF that is not in the table,
    // or a C1 code point whose slot is set.
    return '?';
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    // Only a lower bound: a byte of 0x80 or above turns into two or three UTF-8 bytes.
    out.reserve(bytes.size());
    for (const char c : bytes)
        AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // The sequence's last byte must lie inside the string; a lone "\xC3" at the end fails
        // here.
        bool ok = i + static_cast<std::size_t>(extra) < utf8.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(utf8[i + k]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out += '?';
            // Only the lead byte is consumed, so "\xC3A" gives "?A" and the following character
            // still decodes.
            ++i;
            continue;
        }
        out += CodePointToByte(cp);
        i += 1 + extra;
    }
    return out;
}

// Example: U+00E9 gives C3 A9, and U+20AC gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Expects i < s.size(). Bytes 0x80 … 0xC1 and 0xF5 … 0xFF give 0. E0 9F BF gives 0, because that
// value fits in two bytes.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    const std::size_t left = s.size() - i;
    const auto cont = [&](std::size_t k) { return (b(k) & 0xC0) == 0x80; };
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return left >= 2 && cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !cont(i + 1) || !cont(i + 2)) return 0;
        if (c == 0xE0 && b(i + 1) < 0xA0) return 0;   // overlong
        if (c == 0xED && b(i + 1) >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return 0;
        if (c == 0xF0 && b(i + 1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && b(i + 1) >= 0x90) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}
