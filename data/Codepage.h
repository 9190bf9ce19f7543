#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Windows-1252 bytes (as held by the record and the measurement file) to UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252 bytes. A character that Windows-1252 cannot hold, and a malformed
// UTF-8 sequence, becomes "?".
std::string Utf8ToCp1252(std::string_view utf8);

// Length of the well-formed UTF-8 sequence at s[i], or 0 (no overlongs, no surrogates, nothing
// above U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i);

// Appends the UTF-8 sequence of the code point cp.
void AppendUtf8(std::string& out, char32_t cp);
