// libFuzzer target: the test file (.vyrm) reader on arbitrary bytes. A file it takes must keep
// every rule of the format, evaluate, and come back unchanged from a write and a read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "MessageText.h"
#include "TestEvaluation.h"
#include "TestFile.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Outcome<MultiProbeTest> r = ParseTestFile(bytes);
    if (!r) {
        Check(!MessageText(r.error()).empty());  // a refusal always says why
        return 0;
    }
    const MultiProbeTest& test = *r;
    Check(ValidateTest(test).ok());
    Check(!test.probes.empty() && test.probes.size() <= static_cast<std::size_t>(MaxProbes));

    const TestEvaluation e = EvaluateTest(test);
    Check(e.probes.size() == test.probes.size());
    Check(e.summary.probes >= 0 && e.summary.probes <= static_cast<int>(test.probes.size()));

    // What the writer writes, the reader reads, and writes again byte for byte.
    const std::string text = TestFileText(test);
    const Outcome<MultiProbeTest> again = ParseTestFile(text);
    Check(again.ok());
    Check(TestFileText(*again) == text);
    return 0;
}
