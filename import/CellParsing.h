#pragma once

#include <cstdint>
#include <string_view>

#include "ImportSettings.h"

// Reading single fields of a table: numbers, dates, times, units and the error marks of meters.

// A number written with `decimal` as decimal separator: optional sign, digits with an optional
// separator and decimals (at least one digit), optional exponent. No thousands separators, no
// "nan" or "inf". The value is the double nearest to the decimal text.
bool ParseDecimalNumber(std::string_view s, char decimal, double& value);

// Whether the field reads as a number with either "." or "," as separator.
bool LooksNumeric(std::string_view s);

// Whether the field is a number with a decimal comma and no point ("8,74").
bool HasDecimalComma(std::string_view s);
// Whether the field is a number with a decimal point ("8.74").
bool HasDecimalPoint(std::string_view s);

// The three numbers of a date such as "15.04.2020", "2020-04-15" or "04/15/20", in the order
// written, with the separator.
struct DateParts {
    int first = 0, second = 0, third = 0;
    int firstDigits = 0, thirdDigits = 0;
    char separator = 0;
};
bool SplitDate(std::string_view s, DateParts& p);

// The order a date is written in, guessed from the field alone: "." and a four-digit last part:
// day first; a four-digit first part: year first; "/": month first unless the first part
// exceeds 12.
DateOrder GuessDateOrder(const DateParts& p);

// Days from 1970-01-01 of the date in `order`; false for no such date. A two-digit year is
// 2000 … 2069 or 1970 … 1999.
bool DateDays(const DateParts& p, DateOrder order, int64_t& days);

// The civil date of a day count from 1970-01-01.
void CivilFromDays(int64_t days, int& year, int& month, int& day);

// A time of day "H:MM", "H:MM:SS" or "H:MM:SS.fff", optionally followed by AM or PM, as
// milliseconds (fractions finer than 1 ms kept as a fraction).
bool ParseTimeOfDay(std::string_view s, double& ms);

// A date and a time of day in one field, separated by blanks or "T"; milliseconds from
// 1970-01-01 00:00.
bool ParseDateTime(std::string_view s, DateOrder order, double& ms);
// The date part of such a field (or of a date field) split into its parts.
bool SplitDateOfDateTime(std::string_view s, DateParts& p);

// What a field holds, for the detection of the table's shape.
enum class CellKind { Empty, Number, DateTime, Date, TimeOfDay, Text };
CellKind ClassifyCell(std::string_view s);

// A unit as meters write it in a field of its own or in a header.
enum class UnitToken { None, MgPerL, Percent, Celsius, Fahrenheit, Kelvin, Other };
UnitToken ClassifyUnit(std::string_view s);

// The marks that meters and loggers write for a failed reading: "ERR", "Error", "---", "OFL",
// "NaN", "n/a" and the like, and numbers of −100 and below (−888.88, −999, −9999).
bool IsErrorMark(std::string_view s);
bool IsErrorNumber(double v);

// ASCII letters to lower case; other bytes as they are.
std::string LowerAscii(std::string_view s);
