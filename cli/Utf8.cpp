#include "Utf8.h"

#include "Codepage.h"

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
        } else {
            out.append(utf8.substr(i, n));
            i += n;
        }
    }
    return out;
}
