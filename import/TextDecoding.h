#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ImportSettings.h"

// The text of a file as UTF-8, and how its bytes were read.
struct DecodedText {
    std::string utf8;
    TextEncoding encoding = TextEncoding::Utf8;
    bool byteOrderMark = false;  // the file began with the byte-order mark of its encoding
};

// The encoding that DecodeText chooses for the bytes when none is given.
TextEncoding DetectEncoding(std::string_view bytes);
// Whether the bytes begin with the byte-order mark of an encoding (Windows-1252 has none).
bool HasByteOrderMark(std::string_view bytes, TextEncoding encoding);

// Reads the bytes as text. Without a given encoding: a byte-order mark decides (UTF-8, UTF-16 LE,
// UTF-16 BE); else bytes that form valid UTF-8 are UTF-8, and anything else is Windows-1252.
// A malformed sequence of UTF-16 or of a given UTF-8 becomes U+FFFD.
DecodedText DecodeText(std::string_view bytes, std::optional<TextEncoding> given = std::nullopt);

// Whether the bytes are well-formed UTF-8 (no overlongs, surrogates or code points above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The 1-based line of the first character that text files do not hold (NUL and the control
// characters other than tab, line breaks, form feed and the end-of-file mark 0x1A), if any.
std::optional<int> FirstBinaryLine(std::string_view utf8);
