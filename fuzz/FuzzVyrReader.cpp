// libFuzzer target: the measurement file reader on arbitrary bytes, followed by what opening a
// file does with the result (evaluation of the stored range, the stored results, the derived
// quantities and notes) and a write-and-read-again of the record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Evaluate.h"
#include "PlausibilityNotes.h"
#include "StandardConditions.h"
#include "VyrFile.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TDaten d;
    const VyrReadResult r = ReadVyr(bytes, d);
    if (r.status == VyrReadStatus::NotVyr) {
        Check(d.AnzWert == 0 && d.Kennung.empty());
        return 0;
    }
    Check(d.AnzWert <= MaxCCnt);
    Check(d.E.Anf >= 0 && d.E.Anf <= MaxCCnt - 5);
    Check(d.E.Ende >= 0 && d.E.Ende <= d.AnzWert);
    Check(r.thinned == (r.nMax > MaxCCnt));

    Evaluate(d);
    ApplyStoredResults(r.stored, d);
    UpdateStandardOTR(d);
    const DerivedQuantities q = DeriveQuantities(d);
    if (d.E.Flag) (void)PlausibilityNotes(d, q);

    // What the writer writes, the reader reads without error and with the same shape.
    const std::string text = VyrFileText(d);
    TDaten back;
    const VyrReadResult again = ReadVyr(text, back);
    Check(again.status == VyrReadStatus::Ok);
    Check(again.header == "VYR5");
    Check(back.AnzWert == d.AnzWert);
    Check(back.Kennung.size() <= 80 && back.SondBez.size() <= 6);
    Check(VyrFileText(back).size() > 0);
    return 0;
}
