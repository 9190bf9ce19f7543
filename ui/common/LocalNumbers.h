#pragma once

#include <QString>
#include <optional>
#include <string_view>

// Numbers as the user reads and types them: the decimal separator of the default locale
// (a comma in the German setting), never group separators.

// The number a text holds, or nothing when the text is empty, incomplete, uses a group
// separator or is not finite. Blanks around the number are ignored.
std::optional<double> ParseLocalNumber(const QString& text);

// How a typed or pasted text reads as a number. Engineers paste from spreadsheets and loggers
// that write either separator, so "," and "." both serve as the decimal separator: "7,51" and
// "7.51" are 7.51. Where both occur, the last one is the decimal separator and the other one
// groups thousands ("1.234,5" and "1,234.5" are 1234.5); a lone "." between one to three leading
// digits and exactly three more ("1.500") may be either and is ambiguous. A sign may lead; blanks
// around the number are ignored; anything else is no number.
struct NumberReading {
    enum class Kind { Empty, Number, Ambiguous, NoNumber };
    Kind kind = Kind::Empty;
    double value = 0;    // Number: the number; Ambiguous: the reading with a decimal point (1.5)
    double grouped = 0;  // Ambiguous: the reading with a thousands separator (1500)
};
NumberReading ReadNumberText(const QString& text);

// The German message that refuses a text read as Ambiguous or NoNumber; it names the text and,
// for an ambiguous one, both readings. Empty for the other kinds.
QString NumberRefusal(const QString& text, const NumberReading& reading);

// The text of an entry read as Empty or Number in the user's number format: the entry itself
// (without blanks around it) when it is one already, else the number in the general format.
QString LocalNumberText(const QString& entry, const NumberReading& reading);

// printf's "%w.df" with the locale's decimal separator: d decimals, right-aligned in at least
// w characters, no group separators.
QString FormatLocalFixed(double v, int width, int decimals);

// The general format: at most `digits` significant digits, no trailing zeros.
QString FormatLocalGeneral(double v, int digits);

// UTF-8 text of the core (captions, units, messages) as a QString.
inline QString FromUtf8View(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
