/*
 * Converts file names between file-system bytes and QString without losing bytes that are not
 * UTF-8. FileNameFromBytes walks the bytes and decodes each well-formed UTF-8 sequence that
 * Utf8SequenceLength finds; it turns every other byte into a surrogate from 0xDC80 to 0xDCFF.
 * FileNameBytes reverses this and encodes characters with AppendUtf8. The display, URL,
 * absolute-name and existence helpers are built on these two.
 */
#include "NativeFileNames.h"

#include <QDir>
#include <QUrl>
#include <filesystem>
#include <system_error>

namespace {

// The lone surrogates that stand for the bytes 0x80 … 0xFF; bytes below 0x80 are always UTF-8.
constexpr char16_t kFirstByteEscape = 0xDC80;
constexpr char16_t kLastByteEscape = 0xDCFF;

bool IsByteEscape(char16_t c) {
    return c >= kFirstByteEscape && c <= kLastByteEscape;
}

// The length of the well-formed UTF-8 sequence at bytes[i] (overlong forms, encoded surrogates and
// code points beyond U+10FFFF are not), or 0.
int Utf8SequenceLength(const QByteArray& bytes, qsizetype i) {
    const auto byte = [&bytes](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) return 1;
    int length = 0;
    unsigned char secondMin = 0x80;  // the second byte's range narrows for some lead bytes
    unsigned char secondMax = 0xBF;
    // These are the standard UTF-8 limits. Lead bytes 0xC0 and 0xC1 would be overlong. After 0xE0
    // the second byte must be at least 0xA0, and after 0xED at most 0x9F, which rules out encoded
    // surrogates. After 0xF0 it must be at least 0x90, and after 0xF4 at most 0x8F, which rules
    // out anything beyond U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondMin = 0xA0;
        if (lead == 0xED) secondMax = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondMin = 0x90;
        if (lead == 0xF4) secondMax = 0x8F;
    } else
        return 0;
    // A sequence cut off by the end of the name is not well-formed, so its bytes are escaped one
    // by one.
    if (i + length > bytes.size()) return 0;
    if (byte(i + 1) < secondMin || byte(i + 1) > secondMax) return 0;
    for (int k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return length;
}

void AppendUtf8(QByteArray& out, char32_t c) {
    if (c < 0x80) {
        out.append(static_cast<char>(c));
    } else if (c < 0x800) {
        out.append(static_cast<char>(0xC0 | (c >> 6)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(static_cast<char>(0xE0 | (c >> 12)));
        out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.append(static_cast<char>(0xF0 | (c >> 18)));
        out.append(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.append(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.append(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace

QString FileNameFromBytes(const QByteArray& bytes) {
    QString name;
    name.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = Utf8SequenceLength(bytes, i);
        if (length == 0) {
            // The byte 0xE4 becomes 0xDC80 + 0xE4 − 0x80 = U+DCE4.
            name.append(
                QChar(static_cast<char16_t>(kFirstByteEscape + static_cast<unsigned char>(bytes[i]) - 0x80)));
            ++i;
            continue;
        }
        name.append(QString::fromUtf8(bytes.constData() + i, length));
        i += length;
    }
    return name;
}

QByteArray FileNameBytes(const QString& fileName) {
    QByteArray bytes;
    bytes.reserve(fileName.size());
    for (qsizetype i = 0; i < fileName.size(); ++i) {
        const char16_t c = fileName[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < fileName.size() && fileName[i + 1].isLowSurrogate()) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(c, fileName[i + 1].unicode()));
            ++i;
        } else if (IsByteEscape(c)) {
            bytes.append(static_cast<char>(c - kFirstByteEscape + 0x80));
        } else if (QChar::isSurrogate(c)) {
            // A lone surrogate outside the escape range stands for no byte and has no UTF-8 form,
            // so U+FFFD is written in its place.
            AppendUtf8(bytes, QChar::ReplacementCharacter);
        } else {
            AppendUtf8(bytes, c);
        }
    }
    return bytes;
}

std::string FileNamePath(const QString& fileName) {
    return FileNameBytes(fileName).toStdString();
}

QString FileNameForDisplay(const QString& fileName) {
    // Decoding the bytes as Qt does gives U+FFFD wherever they are not UTF-8.
    return QString::fromUtf8(FileNameBytes(fileName));
}

bool FileNameHasRawBytes(const QString& fileName) {
    for (qsizetype i = 0; i < fileName.size(); ++i) {
        const QChar c = fileName[i];
        if (c.isHighSurrogate() && i + 1 < fileName.size() && fileName[i + 1].isLowSurrogate())
            ++i;
        else if (IsByteEscape(c.unicode()))
            return true;
    }
    return false;
}

QString FileNameFromUrl(const QUrl& url) {
    // A fully encoded path is ASCII, so toLatin1 keeps it intact; %E4 then decodes to the byte
    // 0xE4 and becomes U+DCE4.
    if (!url.isLocalFile()) return QString();
    // QUrl::toLocalFile would decode the bytes as UTF-8 and lose the others.
    return FileNameFromBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString AbsoluteFileName(const QString& fileName) {
    if (fileName.isEmpty() || QDir::isAbsolutePath(fileName)) return QDir::cleanPath(fileName);
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    // If the current folder cannot be read, the name is returned cleaned but still relative.
    if (error) return QDir::cleanPath(fileName);
    return QDir::cleanPath(FileNameFromBytes(QByteArray::fromStdString(current.string())) + u'/' + fileName);
}

bool FileNameExists(const QString& fileName) {
    std::error_code error;
    // With the error_code overload, a failed check gives false instead of throwing.
    return std::filesystem::exists(std::filesystem::path(FileNamePath(fileName)), error);
}
