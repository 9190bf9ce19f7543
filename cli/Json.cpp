/*
 * Builds JSON text by hand: string literals from UTF-8, numbers from doubles, and lists of note
 * texts or note code names. JsonString steps over ASCII byte by byte and over multibyte characters
 * a whole sequence at a time, with Utf8SequenceLength deciding whether a sequence is valid. The
 * list helpers pass every element through JsonString.
 */
#include "Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "Codepage.h"
#include "MessageText.h"
#include "Utf8.h"

std::string JsonString(std::string_view utf8) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            switch (c) {
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                default:
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
            }
            ++i;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t n = Utf8SequenceLength(utf8, i); n > 0) {
            if (n == 2 && c == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
                // A C1 control (U+0080 … U+009F): escaped like the others, for the terminal's sake.
                const auto low = static_cast<unsigned char>(utf8[i + 1]);
                out += "\\u00";
                out += hex[low >> 4];
                out += hex[low & 0xF];
            } else {
                out.append(utf8.substr(i, n));
            }
            i += n;
        } else {
            // Only the one offending byte is replaced, and the scan resumes at the next byte, so a
            // broken sequence of three bytes can yield up to three replacement characters.
            out += "\xEF\xBF\xBD";  // U+FFFD
            ++i;
        }
    }
    out += '"';
    return out;
}

std::string JsonNumber(double value) {
    // NaN and the infinities have no JSON form.
    if (!std::isfinite(value)) return "null";
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "null";
    std::string text(buffer, end);
    // A whole value such as 3.0 prints as "3" and becomes "3.0"; text that already has a point or
    // an exponent, such as 1e+20, is kept as it is.
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

std::string JsonNumber(const std::optional<double>& value) {
    return value ? JsonNumber(*value) : "null";
}

namespace {

// Writes each note through word and then JsonString, separated by commas; an empty vector gives
// [].
template <class Word>
std::string JsonList(const std::vector<Message>& notes, Word word) {
    std::string s = "[";
    for (std::size_t i = 0; i < notes.size(); ++i) {
        if (i) s += ", ";
        s += JsonString(word(notes[i]));
    }
    return s + "]";
}

}  // namespace

std::string JsonNoteTexts(const std::vector<Message>& notes) {
    return JsonList(notes, [](const Message& m) { return MessageText(m); });
}

// Same order as JsonNoteTexts, so index i of both lists describes the same note.
std::string JsonNoteCodes(const std::vector<Message>& notes) {
    return JsonList(notes, [](const Message& m) { return MessageCodeName(m.code); });
}
