#include "VyrFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <system_error>

#include "Thinning.h"

namespace {

// A byte that ends a number and is skipped before one: blanks, line breaks and the other
// control characters: every byte up to " " separates numbers, as files written by earlier
// versions of the program expect.
bool IsSeparator(int c) {
    return c <= 0x20;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal exponent of the first non-zero digit of a mantissa such as "0.0012" (−3) or "120"
// (2), plus the exponent part. 0 for a mantissa of zeros only.
long long DecimalMagnitude(std::string_view mantissa, long long exponent) {
    const std::size_t point = mantissa.find('.');
    const std::size_t digitsBeforePoint = point == std::string_view::npos ? mantissa.size() : point;
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        if (mantissa[i] == '.' || mantissa[i] == '0') continue;
        const long long position = i < digitsBeforePoint ? static_cast<long long>(digitsBeforePoint - i - 1)
                                                         : -static_cast<long long>(i - digitsBeforePoint);
        return position + exponent;
    }
    return 0;
}

// A decimal number: optional sign, digits with an optional "." and decimals (at least one digit
// in all), optional exponent. "." is the decimal point whatever the locale; "nan", "inf", hex
// and "12,3" are no decimal numbers. A value beyond the range of a double is no number; one
// below its smallest subnormal reads as 0.
bool ParseDecimal(std::string_view s, double& value) {
    if (s.size() > MaxNumberLength) return false;
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    const std::size_t mantissaStart = i;
    std::size_t digits = 0;
    while (i < s.size() && IsDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0) return false;
    const std::size_t mantissaEnd = i;
    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            negativeExponent = s[i] == '-';
            ++i;
        }
        std::size_t exponentDigits = 0;
        while (i < s.size() && IsDigit(s[i])) {
            if (exponent < 1'000'000'000) exponent = exponent * 10 + (s[i] - '0');
            ++i, ++exponentDigits;
        }
        if (exponentDigits == 0) return false;
        if (negativeExponent) exponent = -exponent;
    }
    if (i != s.size()) return false;

    const char* first = s.data() + mantissaStart;
    const char* last = s.data() + s.size();
    double x = 0;
    const auto [ptr, ec] = std::from_chars(first, last, x, std::chars_format::general);
    if (ec == std::errc() && ptr == last) {
        value = negative ? -x : x;
        return true;
    }
    if (ec == std::errc::result_out_of_range) {
        const std::string_view mantissa(first, mantissaEnd - mantissaStart);
        if (DecimalMagnitude(mantissa, exponent) > 0) return false;  // too large for a double
        value = negative ? -0.0 : 0.0;
        return true;
    }
    return false;
}

// A whole number: optional sign and decimal digits, within the signed 32-bit range that the
// file format's counts and indices have always had.
bool ParseWhole(std::string_view s, long long& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i == s.size()) return false;
    long long v = 0;
    for (; i < s.size(); ++i) {
        if (!IsDigit(s[i])) return false;
        v = v * 10 + (s[i] - '0');
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > 2147483647LL) return false;
    value = v;
    return true;
}

// Reads the items of a measurement file from a stream buffer, one byte at a time; remembers
// whether any item was unreadable.
class ItemReader {
  public:
    explicit ItemReader(std::streambuf& in) : in_(in) {}

    bool failed() const { return failed_; }
    // An item was read at the end of the input, where the file held none.
    bool endedEarly() const { return endedEarly_; }

    // The rest of the current line up to LF (a CR right before LF, or before the end of the
    // input, belongs to the line end), keeping at most `capacity` bytes; the reader then
    // stands at the start of the next line. At the end of the input: "".
    std::string Line(std::size_t capacity) {
        std::string text;
        std::size_t length = 0;
        int last = EOF;
        if (in_.sgetc() == EOF) endedEarly_ = true;
        for (;;) {
            const int c = in_.sbumpc();
            if (c == EOF || c == '\n') break;
            if (length <= capacity) text.push_back(static_cast<char>(c));
            ++length;
            last = c;
        }
        const std::size_t content = last == '\r' ? length - 1 : length;
        text.resize(std::min(content, capacity));
        return text;
    }

    // The first line when it holds at most `limit` bytes besides its line end: true, and the
    // reader stands at the start of the next line. A longer line is read no further than
    // limit + 2 bytes: false, with its first `limit` bytes in `text`.
    bool Header(std::size_t limit, std::string& text) {
        text.clear();
        for (;;) {
            const int c = in_.sbumpc();
            if (c == EOF || c == '\n') break;
            text.push_back(static_cast<char>(c));
            if (text.size() > limit + 1) {  // one byte more than a CR could explain
                text.resize(limit);
                return false;
            }
        }
        if (!text.empty() && text.back() == '\r') text.pop_back();
        if (text.size() > limit) {
            text.resize(limit);
            return false;
        }
        return true;
    }

    // A text item of the given capacity.
    std::string Text(std::size_t capacity) { return Line(capacity); }

    // A number item: the number, then on to the start of the next line.
    double NumberItem() {
        const double v = Number();
        SkipLine();
        return v;
    }

    // A whole-number item.
    long long WholeItem() {
        const long long v = Whole();
        SkipLine();
        return v;
    }

    // The next number after blanks and line breaks; 0 at the end of the input.
    double Number() {
        if (!Token()) return 0;
        double v = 0;
        if (!ParseDecimal(token_, v)) {
            failed_ = true;
            return 0;
        }
        return v;
    }

    long long Whole() {
        if (!Token()) return 0;
        long long v = 0;
        if (!ParseWhole(token_, v)) {
            failed_ = true;
            return 0;
        }
        return v;
    }

    void SkipLine() {
        for (;;) {
            const int c = in_.sbumpc();
            if (c == EOF || c == '\n') return;
        }
    }

  private:
    // The next run of non-blank bytes into token_; false at the end of the input. A run longer
    // than MaxNumberLength is consumed but kept only in part (and then fails to parse).
    bool Token() {
        token_.clear();
        int c = in_.sgetc();
        while (c != EOF && IsSeparator(c))
            c = in_.snextc();
        if (c == EOF) {
            endedEarly_ = true;
            return false;
        }
        while (c != EOF && !IsSeparator(c)) {
            if (token_.size() <= MaxNumberLength) token_.push_back(static_cast<char>(c));
            c = in_.snextc();
        }
        return true;
    }

    std::streambuf& in_;
    std::string token_;
    bool failed_ = false;
    bool endedEarly_ = false;
};

// Read-only stream buffer over bytes in memory.
class MemoryBuffer : public std::streambuf {
  public:
    explicit MemoryBuffer(std::string_view bytes) {
        char* p = const_cast<char*>(bytes.data());  // never written through: no put area
        setg(p, p, p + bytes.size());
    }
};

// A text field as one line of the file: a CR or LF inside it would split the line.
std::string OneLine(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

std::string PadLeft(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// A value of the C, F or R column: the padding is the only separator of a value line, so a
// value that fills its whole field gets one blank before it.
std::string ValueColumn(double value) {
    std::string s = FormatVyrNumber(value, 6, 2);
    if (s.front() != ' ') s.insert(0, 1, ' ');
    return s;
}

}  // namespace

VyrReadResult ReadVyr(std::streambuf& in, TDaten& d, VyrAllReadings* all) {
    VyrReadResult r;
    ItemReader reader(in);

    // The header decides the layout and the time unit.
    const bool headerFits = reader.Header(MaxHeaderLength, r.header);
    if (!headerFits || r.header.compare(0, 3, "VYR") != 0) {
        r.status = VyrReadStatus::NotVyr;
        return r;
    }
    const bool version1 = r.header == "VYR1";
    const bool version5 = r.header == "VYR5";
    const double f = version1 ? 60 : 1;  // minutes to seconds in version 1

    // Texts, test values and the interval.
    d.Kennung = reader.Text(decltype(d.Kennung)::capacity);
    d.VersNr = reader.Text(decltype(d.VersNr)::capacity);
    d.Datum = reader.Text(decltype(d.Datum)::capacity);
    d.Temp = reader.NumberItem();
    d.Volumen = reader.NumberItem();
    d.Leitf = version5 ? reader.NumberItem() : 1000;
    d.Leistung = reader.NumberItem();
    d.EBT = reader.NumberItem();
    d.QL = reader.NumberItem();
    d.CS = reader.NumberItem();
    d.SondBez = reader.Text(decltype(d.SondBez)::capacity);
    const double interval = reader.NumberItem() * f;

    // The series, thinned to every s-th value so that at most MaxCCnt remain.
    const long long count = reader.WholeItem();
    const auto n = static_cast<uint16_t>(count);
    r.nMax = n;
    const int s = ThinningStep(n);
    int kept = 0;
    for (int j = 0; j < n; ++j) {
        const double t = reader.Number();
        const double c = reader.Number();
        const double fv = reader.Number();
        const double rv = reader.Number();
        reader.SkipLine();
        if (all) {
            all->T.push_back(t * f);
            all->C.push_back(c);
        }
        if (KeptWhenThinned(j, s)) {
            ++kept;
            d.T[kept] = t * f;
            d.C[kept] = c;
            d.E.F[kept] = fv;
            d.E.R[kept] = rv;
        }
    }
    d.AnzWert = static_cast<uint16_t>(kept);
    d.Interv = interval * s;
    r.thinned = s > 1;

    // The stored flag is not put into the record; the evaluation of the range decides it.
    r.stored.Flag = reader.WholeItem() != 0;
    d.E.Flag = false;

    // The stored range mapped onto the kept values.
    const auto a = static_cast<uint16_t>(reader.WholeItem());
    const auto e = static_cast<uint16_t>(reader.WholeItem());
    const ThinnedRange range = MapStoredRange(a, e, s, kept);
    d.E.Anf = range.Anf;
    d.E.Ende = range.Ende;
    if (all) {
        all->storedAnf = a;
        all->storedEnde = e;
    }

    // The stored results (the evaluation in between is the caller's).
    r.stored.EE = reader.NumberItem();
    r.stored.c0 = reader.NumberItem();
    r.stored.cx = reader.NumberItem();
    r.stored.kLa = reader.NumberItem();
    r.stored.OC = reader.NumberItem();

    r.status = reader.failed() ? VyrReadStatus::ReadError : VyrReadStatus::Ok;
    r.damaged = reader.endedEarly() || count < 0 || count > 65535;
    return r;
}

VyrReadResult ReadVyr(std::string_view bytes, TDaten& d) {
    MemoryBuffer buffer(bytes);
    return ReadVyr(buffer, d);
}

void ApplyStoredResults(const VyrStoredResults& stored, TDaten& d) {
    d.E.EE = stored.EE;
    d.E.c0 = stored.c0;
    d.E.cx = stored.cx;
    d.E.kLa = stored.kLa;
    d.E.OC = stored.OC;
}

std::string FormatVyrNumber(double value, int width, int decimals) {
    if (!std::isfinite(value)) value = 0;
    // 309 digits before the point of the largest double, a sign, a point and the decimals.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                         std::clamp(decimals, 0, 20));
    std::string text = ec == std::errc() ? std::string(buffer, end) : std::string("0");
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return PadLeft(std::move(text), static_cast<std::size_t>(std::max(width, 0)));
}

std::string FormatVyrInteger(long long value, int width) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return PadLeft(std::string(buffer, ec == std::errc() ? end : buffer), static_cast<std::size_t>(width));
}

std::string VyrFileText(const TDaten& d) {
    const int n = std::min<int>(d.AnzWert, MaxCCnt);
    std::string out;
    out.reserve(200 + static_cast<std::size_t>(n) * 28);
    const auto line = [&out](std::string_view text) {
        out += text;
        out += "\r\n";
    };
    line("VYR5");
    line(OneLine(d.Kennung.str()));
    line(PadLeft(OneLine(d.VersNr.str()), 2));
    line(PadLeft(OneLine(d.Datum.str()), 10));
    line(FormatVyrNumber(d.Temp, 6, 1));
    line(FormatVyrNumber(d.Volumen, 6, 0));
    line(FormatVyrNumber(d.Leitf, 6, 0));
    line(FormatVyrNumber(d.Leistung, 6, 2));
    line(FormatVyrNumber(d.EBT, 6, 2));
    line(FormatVyrNumber(d.QL, 6, 0));
    line(FormatVyrNumber(d.CS, 6, 3));
    line(OneLine(d.SondBez.str()));
    line(FormatVyrNumber(d.Interv, 6, 0));
    line(FormatVyrInteger(n, 4));
    for (int k = 1; k <= n; ++k) {
        line(FormatVyrNumber(d.T[k], 6, 0) + ValueColumn(d.C[k]) + ValueColumn(d.E.F[k]) +
             ValueColumn(d.E.R[k]));
    }
    line(FormatVyrInteger(d.E.Flag ? 1 : 0, 3));
    line(FormatVyrInteger(d.E.Anf, 3));
    line(FormatVyrInteger(d.E.Ende, 3));
    line(FormatVyrNumber(d.E.EE, 6, 2));
    line(FormatVyrNumber(d.E.c0, 6, 2));
    line(FormatVyrNumber(d.E.cx, 6, 2));
    line(FormatVyrNumber(d.E.kLa, 6, 2));
    line(FormatVyrNumber(d.E.OC, 6, 1));
    return out;
}

bool WriteVyr(std::ostream& out, const TDaten& d) {
    const std::string text = VyrFileText(d);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    return static_cast<bool>(out);
}
