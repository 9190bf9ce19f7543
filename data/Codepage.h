#pragma once

#include <string>
#include <string_view>

// Windows-1252 bytes (as held by the record and the measurement file) to UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252 bytes. A character that Windows-1252 cannot hold, and a malformed
// UTF-8 sequence, becomes "?".
std::string Utf8ToCp1252(std::string_view utf8);
