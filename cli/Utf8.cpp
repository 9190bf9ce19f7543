#include "Utf8.h"

#include <cstdio>

#include "Codepage.h"

namespace {

// The code point of a three-byte sequence, or 0 for any other length.
unsigned ThreeByteCodePoint(std::string_view utf8, std::size_t i, std::size_t n) {
    if (n != 3) return 0;
    return (static_cast<unsigned char>(utf8[i]) & 0x0Fu) << 12 |
           (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6 |
           (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
}

// The embeddings, overrides and isolates of the bidirectional text algorithm.
bool IsDirectionControl(unsigned codePoint) {
    return (codePoint >= 0x202A && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069);
}

}  // namespace

std::string TerminalText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const std::size_t n = Utf8SequenceLength(utf8, i);
        // C0 controls and DEL; C1 controls are U+0080 … U+009F, in UTF-8 0xC2 0x80 … 0xC2 0x9F.
        const bool control =
            c < 0x20 || c == 0x7F || (n == 2 && c == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0);
        if (n == 0 || control) {
            out += '?';
            i += n == 0 ? 1 : n;
        } else if (const unsigned cp = ThreeByteCodePoint(utf8, i, n); IsDirectionControl(cp)) {
            char mark[12];
            std::snprintf(mark, sizeof mark, "<U+%04X>", cp);
            out += mark;
            i += n;
        } else {
            out.append(utf8.substr(i, n));
            i += n;
        }
    }
    return out;
}
