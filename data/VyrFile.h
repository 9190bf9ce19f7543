#pragma once

#include <cstdint>
#include <iosfwd>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "TDaten.h"

// The measurement file (.vyr) at byte level: the reader of every header version and the writer
// of the version-5 layout. The evaluation that the program runs between reading the range and
// taking over the stored results is composed one level up
// (engine/MeasurementFile), so that this layer needs nothing of the engine.

// How reading the bytes of a file ended.
enum class VyrReadStatus {
    Ok,         // every item was read; a file that ends early reads its missing items as 0 or ""
    NotVyr,     // the first line does not begin with "VYR" or is longer than MaxHeaderLength;
                // the record is untouched
    ReadError,  // an item was no (whole) number; the record holds everything that was read
};

// The five result values stored after the range; they replace what the evaluation
// of the stored range put into the record. The stored validity flag comes with them, for a
// document that keeps an unchanged file's result as the file holds it; ApplyStoredResults leaves
// it out, as the evaluation decides the record's flag.
struct VyrStoredResults {
    bool Flag = false;  // the validity flag line (not 0)
    double EE = 0;      // standard error, mg/l
    double c0 = 0;      // C0, mg/l
    double cx = 0;      // C*, mg/l
    double kLa = 0;     // kLa, 1/h
    double OC = 0;      // SOTR, kg/h
};

struct VyrReadResult {
    VyrReadStatus status = VyrReadStatus::Ok;
    std::string header;       // the first line as read, without its line end, at most its first
                              // MaxHeaderLength bytes (Windows-1252)
    uint16_t nMax = 0;        // the value count that the file held
    bool thinned = false;     // FileFlag: the series was thinned to at most MaxCCnt values
    VyrStoredResults stored;  // the stored result values (0 where the file ended early)
    // The file is incomplete or damaged although it reads: it ended before its last result value,
    // or its value count was negative or beyond 65,535 (and was taken as unsigned 16-bit).
    bool damaged = false;
};

// Longest first line that is taken as a header. The headers of every version are a few bytes
// long, so a longer first line is no header at all: the reader stops after these bytes instead of
// reading on through a file that is one huge line (a file of NUL bytes, say).
inline constexpr std::size_t MaxHeaderLength = 256;

// Longest run of non-blank characters that is still taken as a number; a longer run is a read
// error. The writer's longest number (a double near its maximum with three decimals) has 314.
inline constexpr std::size_t MaxNumberLength = 4096;

// Every reading of a file, unthinned, and the range as the file stores it: what a test of
// several probes takes from a single-probe file.
struct VyrAllReadings {
    std::vector<double> T;    // time of each value line, s (minutes of version 1 converted)
    std::vector<double> C;    // its concentration, mg/l
    uint16_t storedAnf = 0;   // range start as stored, before the mapping onto kept values
    uint16_t storedEnde = 0;  // range end as stored
};

// Reads a measurement file from `in` into d (header, texts, test values, interval, the series with thinning,
// the flag line, the stored range mapped onto the kept values) and hands back the stored result values
// without putting them into d. Only the fields that the file holds are written; elements of the columns above
// the kept values keep their contents. Never throws, never reads past the input, whatever the bytes.
// With `all`, every reading and the stored range go there as well.
VyrReadResult ReadVyr(std::streambuf& in, TDaten& d, VyrAllReadings* all = nullptr);
VyrReadResult ReadVyr(std::string_view bytes, TDaten& d);

// The stored result values replace EE, c0, cx, kLa and OC.
void ApplyStoredResults(const VyrStoredResults& stored, TDaten& d);

// A number as the layout writes it: rounded to `decimals` decimals (the exact binary value
// rounded to nearest, as printf("%.*f") does; an exact tie goes to the even digit), "." as
// decimal point whatever the locale, no exponent, no sign for a value that rounds to zero,
// right-aligned in `width` characters and never cut. A value that is not finite is written
// as 0, since the reader takes no "nan" or "inf".
std::string FormatVyrNumber(double value, int width, int decimals);

// A whole number right-aligned in `width` characters.
std::string FormatVyrInteger(long long value, int width);

// Writes d in the version-5 layout, CR LF after every line. Lines are byte-identical to the
// layout, with two guards: a value of the C, F or R column whose text fills its
// whole field gets one blank before it, so that the numbers of a value line stay apart; and
// CR and LF inside a text field are written as blanks, so that the line count holds. At most
// MaxCCnt value lines are written. Returns false when the stream failed.
bool WriteVyr(std::ostream& out, const TDaten& d);

// The whole file text of d as WriteVyr writes it.
std::string VyrFileText(const TDaten& d);
