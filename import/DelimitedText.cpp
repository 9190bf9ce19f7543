#include "DelimitedText.h"

#include <algorithm>
#include <array>

#include "CellParsing.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Whether a line is a data row: at least two fields, two of them numbers, dates or times.
bool IsDataRow(const std::vector<std::string_view>& fields) {
    if (fields.size() < 2) return false;
    int values = 0;
    for (const std::string_view f : fields) {
        const CellKind k = ClassifyCell(f);
        if (k != CellKind::Empty && k != CellKind::Text && ++values >= 2) return true;
    }
    return false;
}

// Fields of a line, trailing empty ones not counted.
std::size_t CountWithoutTrailingEmpty(const std::vector<std::string_view>& fields) {
    std::size_t n = fields.size();
    while (n > 0 && fields[n - 1].empty())
        --n;
    return n;
}

struct Run {
    int start = -1;
    int length = 0;
    int fieldCount = 0;
};

// The first run of at least `wanted` data rows of equal field count (empty lines are passed
// over), or the longest one found when there is none that long.
// Lines searched for the data block: far more than the longest preamble of a logger's export.
constexpr int SearchedLines = 2000;

Run FindRun(const std::vector<std::string_view>& lines, int first, char delimiter, int wanted) {
    std::vector<std::string_view> fields;
    std::string scratch;
    Run best, current;
    const int end = static_cast<int>(
        std::min<std::size_t>(lines.size(), static_cast<std::size_t>(first) + SearchedLines));
    for (int i = first; i < end; ++i) {
        if (Trim(lines[i]).empty()) continue;
        bool row = false;
        if (delimiter == '\0') {
            row = LooksNumeric(Trim(lines[i]));
            fields.assign(1, lines[i]);
        } else {
            SplitFields(lines[i], delimiter, fields, scratch);
            row = IsDataRow(fields);
        }
        if (!row) {
            current = Run{};
            continue;
        }
        const int count = static_cast<int>(fields.size());
        if (current.length > 0 && count == current.fieldCount) {
            ++current.length;
        } else {
            current = Run{i, 1, count};
        }
        if (current.length > best.length) best = current;
        if (current.length >= wanted) return current;
    }
    return best;
}

// The last non-empty line before `index`, not before `first`; −1 for none.
int LineBefore(const std::vector<std::string_view>& lines, int index, int first) {
    for (int i = index - 1; i >= first; --i)
        if (!Trim(lines[i]).empty()) return i;
    return -1;
}

bool FieldCountsMatch(std::string_view line, char delimiter, int fieldCount) {
    std::vector<std::string_view> fields;
    std::string scratch;
    SplitFields(line, delimiter, fields, scratch);
    return static_cast<int>(fields.size()) == fieldCount ||
           static_cast<int>(CountWithoutTrailingEmpty(fields)) == fieldCount;
}

// Whether every row of the run is a single number with a decimal comma, which a comma as
// delimiter would cut in two.
bool RunIsDecimalCommaColumn(const std::vector<std::string_view>& lines, const Run& run) {
    int seen = 0;
    for (int i = run.start; i < static_cast<int>(lines.size()) && seen < run.length; ++i) {
        const std::string_view l = Trim(lines[i]);
        if (l.empty()) continue;
        if (!HasDecimalComma(l)) return false;
        ++seen;
    }
    return true;
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    lines.reserve(text.size() / 32 + 1);
    std::size_t start = 0;
    const std::size_t n = text.size();
    std::size_t lf = 0;
    bool lfFound = false;
    while (start < n) {
        // The next LF (looked for again only once passed, so that lone CRs cost no rescans), and a
        // lone CR before it (old Mac line ends).
        if (!lfFound || lf < start) {
            lf = text.find('\n', start);
            if (lf == std::string_view::npos) lf = n;
            lfFound = true;
        }
        const std::size_t cr = text.substr(start, lf - start).find('\r');
        if (cr != std::string_view::npos && start + cr + 1 < lf) {
            lines.push_back(text.substr(start, cr));
            start += cr + 1;
            continue;
        }
        std::size_t end = lf;
        if (end > start && text[end - 1] == '\r') --end;
        lines.push_back(text.substr(start, end - start));
        start = lf + 1;
    }
    return lines;
}

void SplitFields(std::string_view line, char delimiter, std::vector<std::string_view>& fields,
                 std::string& scratch) {
    fields.clear();
    scratch.clear();
    // Unquoted text is never longer than the line: reserving it keeps the views valid.
    scratch.reserve(line.size());
    const bool blanks = delimiter == ' ';
    const auto isDelimiter = [&](char c) { return blanks ? IsBlank(c) : c == delimiter; };
    std::size_t i = 0;
    const std::size_t n = line.size();
    if (blanks) {
        while (i < n && IsBlank(line[i]))
            ++i;
        if (i == n) return;
    }
    for (;;) {
        // Leading blanks of a field.
        while (i < n && IsBlank(line[i]) && !isDelimiter(line[i]))
            ++i;
        if (i < n && line[i] == '"') {
            const std::size_t begin = scratch.size();
            ++i;
            while (i < n) {
                if (line[i] == '"') {
                    if (i + 1 < n && line[i + 1] == '"') {
                        scratch += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                scratch += line[i++];
            }
            // Text after the closing quote up to the delimiter belongs to the field.
            std::size_t tail = i;
            while (tail < n && !isDelimiter(line[tail]))
                ++tail;
            scratch.append(line.substr(i, tail - i));
            i = tail;
            fields.push_back(Trim(std::string_view(scratch).substr(begin)));
        } else {
            const std::size_t begin = i;
            while (i < n && !isDelimiter(line[i]))
                ++i;
            fields.push_back(Trim(line.substr(begin, i - begin)));
        }
        if (i >= n) return;
        // Past the delimiter (a run of blanks for the blank delimiter).
        ++i;
        if (blanks) {
            while (i < n && IsBlank(line[i]))
                ++i;
            if (i == n) return;
        }
    }
}

std::optional<char> SeparatorLine(std::string_view line) {
    std::string_view l = line;
    if (l.size() >= 2 && l.front() == '"' && l.back() == '"') l = l.substr(1, l.size() - 2);
    if (l.size() < 5 || LowerAscii(l.substr(0, 4)) != "sep=") return std::nullopt;
    const std::string_view rest = l.substr(4);
    if (rest == "\t" || LowerAscii(rest) == "\\t" || LowerAscii(rest) == "tab") return '\t';
    if (rest.size() == 1 && (rest[0] == ';' || rest[0] == ',' || rest[0] == ' ' || rest[0] == '|'))
        return rest[0];
    return std::nullopt;
}

std::optional<TableShape> DetectTableShape(const std::vector<std::string_view>& lines,
                                           std::optional<char> delimiter, std::optional<int> headerIndex) {
    TableShape shape;
    int first = 0;
    if (!lines.empty()) {
        if (const auto sep = SeparatorLine(Trim(lines[0]))) {
            shape.sepLine = true;
            first = 1;
            if (!delimiter) delimiter = *sep;
        }
    }
    // A given header line: the data begin after it.
    if (headerIndex && *headerIndex >= 0) first = std::max(first, *headerIndex + 1);

    static constexpr std::array<char, 4> preferred = {'\t', ';', ',', ' '};
    std::vector<char> candidates;
    if (delimiter)
        candidates.push_back(*delimiter);
    else
        candidates.assign(preferred.begin(), preferred.end());

    struct Candidate {
        char delimiter;
        Run run;
        int header;
        bool headerMatches;
    };
    std::vector<Candidate> found;
    for (const char d : candidates) {
        const Run run = FindRun(lines, first, d, 5);
        if (run.length == 0) continue;
        const int header =
            headerIndex ? (*headerIndex >= 0 ? *headerIndex : -1) : LineBefore(lines, run.start, first);
        bool matches = header < 0 || FieldCountsMatch(lines[header], d, run.fieldCount);
        // A column of decimal-comma numbers is one column, not two.
        if (d == ',' && run.fieldCount == 2 && RunIsDecimalCommaColumn(lines, run)) matches = false;
        found.push_back({d, run, header, matches});
    }
    const auto take = [&](const Candidate& c) {
        shape.delimiter = c.delimiter;
        shape.headerIndex = c.header;
        shape.blockStart = c.run.start;
        shape.fieldCount = c.run.fieldCount;
        return shape;
    };
    for (const Candidate& c : found)
        if (c.run.length >= 5 && c.headerMatches) return take(c);

    // A bare column of numbers.
    const Run column = delimiter ? Run{} : FindRun(lines, first, '\0', 5);
    if (column.length >= 5) {
        Candidate c{'\0', column, -1, true};
        c.header =
            headerIndex ? (*headerIndex >= 0 ? *headerIndex : -1) : LineBefore(lines, column.start, first);
        return take(c);
    }
    for (const Candidate& c : found)
        if (c.run.length >= 5) return take(c);

    // No block of five: the longest shorter run, so that a file of one or two readings is told so.
    const Candidate* best = nullptr;
    for (const Candidate& c : found)
        if (!best || c.run.length > best->run.length) best = &c;
    if (best && best->run.length >= column.length) return take(*best);
    if (column.length > 0) {
        Candidate c{'\0', column, -1, true};
        c.header =
            headerIndex ? (*headerIndex >= 0 ? *headerIndex : -1) : LineBefore(lines, column.start, first);
        return take(c);
    }
    return std::nullopt;
}
