/*
 * Turns a file's bytes into UTF-8 text. DetectEncoding picks the encoding from a byte-order mark,
 * or else from whether the bytes are valid UTF-8. DecodeText strips only the mark that matches the
 * chosen encoding and passes the rest to one of three converters. Malformed input never fails:
 * each bad UTF-8 byte, unpaired UTF-16 surrogate or odd trailing byte becomes U+FFFD. IsValidUtf8
 * and FirstBinaryLine step eight bytes at a time through runs that need no attention and drop to
 * single bytes where a word holds something to check.
 */
#include "TextDecoding.h"

#include <cstdint>
#include <cstring>

#include "Codepage.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

std::string Utf16ToUtf8(std::string_view bytes, bool littleEndian) {
    std::string out;
    out.reserve(bytes.size());
    const std::size_t units = bytes.size() / 2;
    // Builds one 16-bit unit from its two bytes in the given order; k stays below units, so an odd
    // last byte is never read here.
    const auto unit = [&](std::size_t k) -> char32_t {
        const auto lo = static_cast<unsigned char>(bytes[2 * k + (littleEndian ? 0 : 1)]);
        const auto hi = static_cast<unsigned char>(bytes[2 * k + (littleEndian ? 1 : 0)]);
        return static_cast<char32_t>(hi << 8 | lo);
    };
    for (std::size_t k = 0; k < units; ++k) {
        const char32_t u = unit(k);
        // A high surrogate followed by a low one forms one code point, e.g. D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate in the last unit has no
        // partner and falls through.
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const char32_t v = unit(k + 1);
            if (v >= 0xDC00 && v <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                ++k;
                continue;
            }
        }
        // Any surrogate that reaches this line is unpaired and becomes U+FFFD; every other unit is
        // its own code point.
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
    }
    // An odd byte count leaves half a unit, which shows as one U+FFFD.
    if (bytes.size() % 2 != 0) AppendUtf8(out, kReplacement);
    return out;
}

std::string CleanUtf8(std::string_view bytes) {
    // Valid input, the common case, is copied whole, without the walk over each sequence.
    if (IsValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = Utf8SequenceLength(bytes, i);
        // A length of 0 marks a byte that starts no well-formed sequence. Only that byte is
        // replaced and the walk resumes at the next one, so each bad byte costs one U+FFFD.
        if (n == 0) {
            AppendUtf8(out, kReplacement);
            ++i;
        } else {
            out.append(bytes.substr(i, n));
            i += n;
        }
    }
    return out;
}

// Windows-1252 to UTF-8: runs of ASCII are copied as they are, the other bytes converted one by one.
std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    // The extra sixteenth leaves room for mostly-ASCII text whose other bytes grow when converted.
    out.reserve(bytes.size() + bytes.size() / 16);
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t run = i;
        while (run < bytes.size() && static_cast<unsigned char>(bytes[run]) < 0x80)
            ++run;
        out.append(bytes.substr(i, run - i));
        // A run that reaches the end leaves no byte to convert.
        if (run == bytes.size()) break;
        out += Cp1252ToUtf8(bytes.substr(run, 1));
        i = run + 1;
    }
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        // Runs of ASCII are the common case: eight bytes at a time.
        while (i + 8 <= bytes.size()) {
            uint64_t word = 0;
            // memcpy reads the eight bytes without an aligned or type-punned load.
            std::memcpy(&word, bytes.data() + i, 8);
            // A byte with its top bit set stops the fast step; the byte-wise check below resumes
            // at the first byte of that word.
            if (word & 0x8080808080808080ULL) break;
            i += 8;
        }
        if (i >= bytes.size()) break;
        const std::size_t n = Utf8SequenceLength(bytes, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

namespace {
constexpr std::string_view utf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view utf16LeBom = "\xFF\xFE";
constexpr std::string_view utf16BeBom = "\xFE\xFF";
}  // namespace

TextEncoding DetectEncoding(std::string_view bytes) {
    // The UTF-8 mark is checked first. Without any mark, empty or pure ASCII input counts as
    // UTF-8.
    if (StartsWith(bytes, utf8Bom)) return TextEncoding::Utf8;
    if (StartsWith(bytes, utf16LeBom)) return TextEncoding::Utf16LE;
    if (StartsWith(bytes, utf16BeBom)) return TextEncoding::Utf16BE;
    return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

bool HasByteOrderMark(std::string_view bytes, TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::Utf8:
            return StartsWith(bytes, utf8Bom);
        case TextEncoding::Utf16LE:
            return StartsWith(bytes, utf16LeBom);
        case TextEncoding::Utf16BE:
            return StartsWith(bytes, utf16BeBom);
        case TextEncoding::Windows1252:
            break;
    }
    return false;
}

DecodedText DecodeText(std::string_view bytes, std::optional<TextEncoding> given) {
    DecodedText d;
    // A given encoding takes precedence over detection, even when the bytes carry another
    // encoding's mark; only a mark that matches the encoding is stripped.
    const TextEncoding e = given ? *given : DetectEncoding(bytes);
    d.encoding = e;
    switch (e) {
        case TextEncoding::Utf8:
            d.byteOrderMark = StartsWith(bytes, utf8Bom);
            d.utf8 = CleanUtf8(d.byteOrderMark ? bytes.substr(3) : bytes);
            break;
        case TextEncoding::Utf16LE:
            d.byteOrderMark = StartsWith(bytes, utf16LeBom);
            d.utf8 = Utf16ToUtf8(d.byteOrderMark ? bytes.substr(2) : bytes, true);
            break;
        case TextEncoding::Utf16BE:
            d.byteOrderMark = StartsWith(bytes, utf16BeBom);
            d.utf8 = Utf16ToUtf8(d.byteOrderMark ? bytes.substr(2) : bytes, false);
            break;
        // Windows-1252 has no mark, so byteOrderMark stays false and every byte is converted.
        case TextEncoding::Windows1252:
            d.utf8 = Windows1252ToUtf8(bytes);
            break;
    }
    return d;
}

std::optional<int> FirstBinaryLine(std::string_view utf8) {
    int line = 1;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // Eight bytes at a time while none of them is below 0x20 (bytes from 0x80 up never are).
        while (i + 8 <= utf8.size()) {
            uint64_t word = 0;
            std::memcpy(&word, utf8.data() + i, 8);
            // This is the usual test for a byte below 0x20. Subtracting 0x20 borrows into such a
            // byte's top bit, while ~word keeps bytes from 0x80 up from counting.
            if (((word - 0x2020202020202020ULL) & ~word & 0x8080808080808080ULL) != 0) break;
            i += 8;
        }
        if (i >= utf8.size()) break;
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20) continue;
        // Lines end at LF, CR LF or a lone CR.
        if (c == '\n' || (c == '\r' && (i + 1 == utf8.size() || utf8[i + 1] != '\n'))) {
            ++line;
        } else if (c != '\t' && c != '\r' && c != '\f' && c != '\v' && c != 0x1A) {
            return line;
        }
    }
    return std::nullopt;
}
