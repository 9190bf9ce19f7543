#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Lines and fields of delimited text, and the detection of the table's shape.

// The lines of a text, without their line ends (LF, CR LF or a lone CR). A last line without a
// line end counts; an empty text has no line.
std::vector<std::string_view> SplitLines(std::string_view text);

// Splits a line into fields at `delimiter` (' ' splits at runs of blanks and tabs). A field that
// starts with '"' is quoted: delimiters inside it are text and "" stands for one '"'. Blanks
// around a field are dropped. The views point into `line` or into `scratch`, which is cleared
// and must stay unchanged while they are used.
void SplitFields(std::string_view line, char delimiter, std::vector<std::string_view>& fields,
                 std::string& scratch);

// A delimiter given by a first line such as "sep=," (or "sep=;", "sep=\t"), if the line is one.
std::optional<char> SeparatorLine(std::string_view line);

// The shape of a table in the lines of a file.
struct TableShape {
    char delimiter = ';';  // '\0': one field per line (a bare column)
    bool sepLine = false;  // the first line was "sep=X" and holds no data
    int headerIndex = -1;  // 0-based line of the header, −1 for none
    int blockStart = -1;   // 0-based line of the first row of the data block
    int fieldCount = 0;    // fields of the block's rows
};

// Finds the delimiter, the data block and the header line. The data block is the first run of
// at least five rows with the same number of fields (at least two) of which at least two read as
// numbers, dates or times; the header is the last non-empty line before it. The delimiter is the
// one that splits the header line and the block's rows alike; where several do, tab before ";"
// before "," before blanks. Without such a block: a bare column of numbers, else the longest
// shorter run. The block is looked for in the first 2000 lines. A given delimiter or header line (0-based, −2
// for "none") is taken as it is. nullopt when no line holds two such fields or a lone number.
std::optional<TableShape> DetectTableShape(const std::vector<std::string_view>& lines,
                                           std::optional<char> delimiter, std::optional<int> headerIndex);
