#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Length of the well-formed UTF-8 sequence at s[i], or 0 (RFC 3629: no overlongs, no
// surrogates, nothing above U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i);

// Text for a terminal: every control character (C0 with tab and line breaks, DEL, C1) and every
// byte that is not part of well-formed UTF-8 becomes "?", so that no escape sequence from a file
// or a file name can reach the terminal.
std::string TerminalText(std::string_view utf8);
