/*
 * Recognises and parses the text of imported table cells: decimal numbers with a chosen separator,
 * dates in three orders, times of day with optional seconds, fraction and AM/PM, date-times, unit
 * labels and error markers. NumberShape and Digits are the scanners that the public functions
 * build on. Dates become day counts from 1970-01-01 through DaysFromCivil and back through
 * CivilFromDays, and date-times become milliseconds. ClassifyCell tries number, then date, time of
 * day and date-time, so a cell takes the first shape that fits. Case folding is ASCII only, and
 * blanks and tabs are trimmed before matching.
 */
#include "CellParsing.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The shape of a decimal number: sign, digits, one separator out of `separators`, exponent.
// Hands back the separator that was used (0 for none).
bool NumberShape(std::string_view s, std::string_view separators, char& used) {
    // separators must hold at least one character. At most one separator is allowed, and digits on
    // either side count, so ".5", "5." and "-1,5e3" pass while "e3", "+", "1e" and "1.2.3" fail.
    std::size_t i = 0;
    used = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && (s[i] == separators[0] || (separators.size() > 1 && s[i] == separators[1]))) {
        used = s[i];
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponentDigits = 0;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0) return false;
    }
    // Anything after the number, including blanks, makes the shape fail.
    return i == s.size();
}

// A whole number of 1 … maxDigits digits starting at s[i]; i moves past it.
bool Digits(std::string_view s, std::size_t& i, int maxDigits, int& value, int& count) {
    // Every caller passes at most 4 digits, so value cannot overflow.
    value = 0;
    count = 0;
    while (i < s.size() && IsDigit(s[i]) && count < maxDigits) {
        value = value * 10 + (s[i] - '0');
        ++i, ++count;
    }
    // A digit right after the limit fails the scan instead of splitting the run, so "12345" with
    // maxDigits 4 is refused.
    return count > 0 && !(i < s.size() && IsDigit(s[i]));
}

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1…12. DateDays checks this before calling, because || short-circuits.
    return m == 2 && IsLeapYear(y) ? 29 : days[static_cast<std::size_t>(m - 1)];
}

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar (eras of 400 years).
int64_t DaysFromCivil(int y, int m, int d) {
    // The year is shifted to start in March, which puts the leap day at the year's end. era is
    // floored for negative years. For 1970-01-01: y = 1969, era = 4, yoe = 369, doy = 306, doe =
    // 135080, and 4·146097 + 135080 − 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Position of the blank or "T" between a date and its time.
std::size_t DateTimeSeparator(std::string_view s) {
    // The date part itself holds neither a blank nor a T, so the first one found ends it.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == ' ' || s[i] == 'T') return i;
    return std::string_view::npos;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

// Only A–Z change, so bytes of multi-byte characters are kept as they are.
std::string LowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool ParseDecimalNumber(std::string_view s, char decimal, double& value) {
    char used = 0;
    // The size limit keeps the copy within the buffer. Only decimal is accepted as the separator,
    // and value is left unchanged on any failure.
    if (s.empty() || s.size() > 64 || !NumberShape(s, std::string_view(&decimal, 1), used)) return false;
    char buffer[64];
    s.copy(buffer, s.size());
    std::size_t start = 0;
    // A leading '+' is skipped, because from_chars refuses it.
    if (buffer[0] == '+') start = 1;
    // A comma is turned into a point, because from_chars reads only a point.
    if (used == ',')
        for (std::size_t i = 0; i < s.size(); ++i)
            if (buffer[i] == ',') buffer[i] = '.';
    double v = 0;
    const auto [ptr, ec] = std::from_chars(buffer + start, buffer + s.size(), v);
    // Overflow such as "1e999" gives an error code, and any non-finite result is refused too.
    if (ec != std::errc() || ptr != buffer + s.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

bool LooksNumeric(std::string_view s) {
    char used = 0;
    return NumberShape(s, ".,", used);
}

bool HasDecimalComma(std::string_view s) {
    char used = 0;
    return NumberShape(s, ",", used) && used == ',';
}

bool HasDecimalPoint(std::string_view s) {
    char used = 0;
    return NumberShape(s, ".", used) && used == '.';
}

bool SplitDate(std::string_view s, DateParts& p) {
    std::size_t i = 0;
    int n = 0;
    // The parts are 1–4, 1–2 and 1–4 digits, joined by the same separator twice. "05.03.24" gives
    // 5, 3 and 24 with '.'.
    if (!Digits(s, i, 4, p.first, p.firstDigits) || i >= s.size()) return false;
    p.separator = s[i];
    if (p.separator != '.' && p.separator != '-' && p.separator != '/') return false;
    ++i;
    if (!Digits(s, i, 2, p.second, n) || i >= s.size() || s[i] != p.separator) return false;
    ++i;
    if (!Digits(s, i, 4, p.third, p.thirdDigits) || i != s.size()) return false;
    // Three-digit parts are refused. After a four-digit first part the third may have at most two
    // digits, so "2024-03-05" passes and "2024-03-2024" fails.
    if (p.firstDigits == 3 || p.thirdDigits == 3) return false;
    return p.firstDigits == 4 ? p.thirdDigits <= 2 : true;
}

DateOrder GuessDateOrder(const DateParts& p) {
    if (p.firstDigits == 4) return DateOrder::YearMonthDay;
    // A slash with a first part of 12 or less reads month first: "03/05/2024" is March 5, while
    // "13/05/2024" reads day first.
    if (p.separator == '/' && p.first <= 12) return DateOrder::MonthDayYear;
    return DateOrder::DayMonthYear;
}

bool DateDays(const DateParts& p, DateOrder order, int64_t& days) {
    int y = 0, m = 0, d = 0, yearDigits = 0;
    switch (order) {
        case DateOrder::DayMonthYear:
            d = p.first, m = p.second, y = p.third, yearDigits = p.thirdDigits;
            break;
        case DateOrder::MonthDayYear:
            m = p.first, d = p.second, y = p.third, yearDigits = p.thirdDigits;
            break;
        case DateOrder::YearMonthDay:
            y = p.first, m = p.second, d = p.third, yearDigits = p.firstDigits;
            break;
    }
    // Two-digit years pivot at 70: 69 means 2069 and 70 means 1970. A one-digit year is refused.
    if (yearDigits == 2)
        y += y < 70 ? 2000 : 1900;
    else if (yearDigits != 4)
        return false;
    if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m)) return false;
    days = DaysFromCivil(y, m, d);
    return true;
}

// Inverse of DaysFromCivil. For z = 0: z = 719468, era = 4, doe = 135080, yoe = 369, doy = 306, mp
// = 10, giving day 1, month 1 and year 369 + 1600 + 1 = 1970.
void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool ParseTimeOfDay(std::string_view s, double& ms) {
    s = TrimBlanks(s);
    // AM/PM at the end, with or without a blank before it.
    int meridiem = 0;  // 1: AM, 2: PM
    // The suffix is matched without regard to case and is removed before parsing. "am" alone
    // leaves empty text, and Digits then fails.
    if (s.size() >= 2) {
        const std::string_view tail = s.substr(s.size() - 2);
        if (EqualsIgnoringCase(tail, "am")) meridiem = 1;
        if (EqualsIgnoringCase(tail, "pm")) meridiem = 2;
        if (meridiem) s = TrimBlanks(s.substr(0, s.size() - 2));
    }
    std::size_t i = 0;
    int h = 0, m = 0, sec = 0, n = 0;
    // The hour has 1–2 digits, while minutes and seconds must have exactly 2. The fraction takes
    // up to 9 digits after '.' or ','; a tenth digit fails the end check.
    if (!Digits(s, i, 2, h, n) || i >= s.size() || s[i] != ':') return false;
    ++i;
    if (!Digits(s, i, 2, m, n) || n != 2) return false;
    double fraction = 0;
    if (i < s.size()) {
        if (s[i] != ':') return false;
        ++i;
        if (!Digits(s, i, 2, sec, n) || n != 2) return false;
        if (i < s.size()) {
            if (s[i] != '.' && s[i] != ',') return false;
            ++i;
            double scale = 0.1;
            int fractionDigits = 0;
            while (i < s.size() && IsDigit(s[i]) && fractionDigits < 9) {
                fraction += (s[i] - '0') * scale;
                scale /= 10;
                ++i, ++fractionDigits;
            }
            if (fractionDigits == 0 || i != s.size()) return false;
        }
    }
    if (m > 59 || sec > 59) return false;
    if (meridiem) {
        // On a 12-hour clock, 12 AM is hour 0, 12 PM is 12 and 1 PM is 13.
        if (h < 1 || h > 12) return false;
        if (h == 12) h = 0;
        if (meridiem == 2) h += 12;
    } else if (h > 23) {
        return false;
    }
    // For "1:05:30.5 PM": ((13·60 + 5)·60 + 30.5)·1000 = 47130500 ms.
    ms = ((h * 60.0 + m) * 60.0 + sec + fraction) * 1000.0;
    return true;
}

bool SplitDateOfDateTime(std::string_view s, DateParts& p) {
    s = TrimBlanks(s);
    const std::size_t end = DateTimeSeparator(s);
    // Without a blank or T, the whole text is taken as the date.
    return SplitDate(s.substr(0, end), p);
}

bool ParseDateTime(std::string_view s, DateOrder order, double& ms) {
    s = TrimBlanks(s);
    const std::size_t end = DateTimeSeparator(s);
    if (end == std::string_view::npos) return false;
    DateParts p;
    int64_t days = 0;
    if (!SplitDate(s.substr(0, end), p) || !DateDays(p, order, days)) return false;
    double timeMs = 0;
    if (!ParseTimeOfDay(s.substr(end + 1), timeMs)) return false;
    // Counts milliseconds from 1970-01-01 00:00, with no time zone. "02.01.1970 00:00:01" gives
    // 86400000 + 1000 = 86401000.
    ms = static_cast<double>(days) * 86400000.0 + timeMs;
    return true;
}

CellKind ClassifyCell(std::string_view s) {
    s = TrimBlanks(s);
    if (s.empty()) return CellKind::Empty;
    // Numbers are tried first, so "2024" and "12.05" are Number, not dates.
    if (LooksNumeric(s)) return CellKind::Number;
    // Text shorter than 4 characters, longer than 40, or not starting with a digit is Text without
    // any date or time parsing.
    if (s.size() < 4 || s.size() > 40 || !IsDigit(s[0])) return CellKind::Text;
    DateParts p;
    if (SplitDate(s, p)) return CellKind::Date;
    double ms = 0;
    if (ParseTimeOfDay(s, ms)) return CellKind::TimeOfDay;
    if (SplitDateOfDateTime(s, p)) {
        const std::size_t end = DateTimeSeparator(s);
        if (ParseTimeOfDay(s.substr(end + 1), ms)) return CellKind::DateTime;
    }
    return CellKind::Text;
}

UnitToken ClassifyUnit(std::string_view raw) {
    // One pair of square or round brackets around the whole label is removed, so "[MG/L]" becomes
    // "mg/l" and gives MgPerL.
    std::string s = LowerAscii(TrimBlanks(raw));
    // "[mg/l]", "(°C)": the brackets are no part of the unit.
    if (s.size() >= 2 && ((s.front() == '[' && s.back() == ']') || (s.front() == '(' && s.back() == ')')))
        s = std::string(TrimBlanks(std::string_view(s).substr(1, s.size() - 2)));
    if (s.empty()) return UnitToken::None;
    static constexpr std::array<std::string_view, 7> mg = {"mg/l", "mgl",     "mg/dm3", "mg/dm\xC2\xB3",
                                                           "ppm",  "mg/l o2", "mg o2/l"};
    static constexpr std::array<std::string_view, 9> percent = {
        "%", "%sat", "% sat", "%s", "sat%", "% s\xC3\xA4tt.", "%s\xC3\xA4tt", "% s\xC3\xA4ttigung", "%ls"};
    static constexpr std::array<std::string_view, 7> celsius = {
        "\xC2\xB0"
        "c",
        "c",
        "degc",
        "deg c",
        "grad c",
        "\xE2\x84\x83",
        "\xC2\xB0"};
    static constexpr std::array<std::string_view, 4> fahrenheit = {
        "\xC2\xB0"
        "f",
        "f", "degf", "deg f"};
    static constexpr std::array<std::string_view, 3> kelvin = {"k", "kelvin",
                                                               "\xC2\xB0"
                                                               "k"};
    static constexpr std::array<std::string_view, 16> other = {
        "ph",  "mv",  "\xC2\xB5s/cm", "us/cm", "ms/cm", "ntu",       "fnu",    "psu",
        "ppt", "hpa", "mbar",         "m",     "ft",    "\xC2\xB5s", "mg/l n", "rfu"};
    // The lists are checked in this order and the first match wins. Anything unlisted gives None,
    // the same as an empty label.
    for (const auto u : mg)
        if (s == u) return UnitToken::MgPerL;
    for (const auto u : percent)
        if (s == u) return UnitToken::Percent;
    for (const auto u : celsius)
        if (s == u) return UnitToken::Celsius;
    for (const auto u : fahrenheit)
        if (s == u) return UnitToken::Fahrenheit;
    for (const auto u : kelvin)
        if (s == u) return UnitToken::Kelvin;
    for (const auto u : other)
        if (s == u) return UnitToken::Other;
    return UnitToken::None;
}

bool IsErrorMark(std::string_view raw) {
    const std::string s = LowerAscii(TrimBlanks(raw));
    static constexpr std::array<std::string_view, 20> marks = {
        "err", "err.", "error", "fehler", "-",   "--", "---",  "----", "-----", "ofl",
        "ufl", "ovr",  "over",  "nan",    "n/a", "na", "#n/a", "inf",  "*****", "****"};
    for (const auto m : marks)
        if (s == m) return true;
    // Besides the listed marks, any text of up to 8 characters that starts with "err" counts,
    // after trimming and lowercasing.
    return s.rfind("err", 0) == 0 && s.size() <= 8;  // "Err1", "ERR 3"
}

bool IsErrorNumber(double v) {
    // −100 and below are error values: −100 gives true, −99.9 false.
    return v <= -100;
}
