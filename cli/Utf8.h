#pragma once

#include <string>
#include <string_view>

// Text for a terminal: every control character (C0 with tab and line breaks, DEL, C1) and every
// byte that is not part of well-formed UTF-8 becomes "?", so that no escape sequence from a file
// or a file name can reach the terminal.
std::string TerminalText(std::string_view utf8);
