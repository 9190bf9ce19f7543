#pragma once

#include <string>
#include <string_view>

// Text for a terminal: every control character (C0 with tab and line breaks, DEL, C1) and every
// byte that is not part of well-formed UTF-8 becomes "?", so that no escape sequence from a file
// or a file name can reach the terminal. The characters that change the direction of the text
// after them (U+202A … U+202E, U+2066 … U+2069) would make a name read as another one; each is
// shown as a visible mark with its code, such as "<U+202E>".
std::string TerminalText(std::string_view utf8);
