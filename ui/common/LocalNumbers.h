#pragma once

#include <QString>
#include <optional>
#include <string_view>

// Numbers as the user reads and types them: the decimal separator of the default locale
// (a comma in the German setting), never group separators.

// The number a text holds, or nothing when the text is empty, incomplete, uses a group
// separator or is not finite. Blanks around the number are ignored.
std::optional<double> ParseLocalNumber(const QString& text);

// printf's "%w.df" with the locale's decimal separator: d decimals, right-aligned in at least
// w characters, no group separators.
QString FormatLocalFixed(double v, int width, int decimals);

// The general format: at most `digits` significant digits, no trailing zeros.
QString FormatLocalGeneral(double v, int digits);

// UTF-8 text of the core (captions, units, messages) as a QString.
inline QString FromUtf8View(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
