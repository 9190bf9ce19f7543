/*
 * Compares and copies test data key by key over TestKeys, through each key's member pointer to
 * either a value or a text. TestDataFields remembers both what it showed and what the fields gave
 * back right after. Collected uses these to tell unchanged fields from edited ones.
 */
#include "TestDataFields.h"

#include <optional>

#include "AerationTestStrip.h"
#include "TEditFloat.h"
#include "TestKeys.h"

namespace {

// Whether one key of the test data is the same in `a` and `b`.
bool SameKey(const TestKey& k, const TestData& a, const TestData& b) {
    // IsValue picks which member pointer the key uses.
    return k.IsValue() ? a.*k.value == b.*k.value : a.*k.text == b.*k.text;
}

void CopyKey(const TestKey& k, const TestData& from, TestData& to) {
    if (k.IsValue())
        to.*k.value = from.*k.value;
    else
        to.*k.text = from.*k.text;
}

}  // namespace

bool SameTestData(const TestData& a, const TestData& b) {
    for (const TestKey& k : TestKeys())
        if (!SameKey(k, a, b)) return false;
    return true;
}

void CopyTestTexts(const TestData& from, TestData& to) {
    for (const TestKey& k : TestKeys())
        if (!k.IsValue()) CopyKey(k, from, to);
}

void TestDataFields::Show(const TestData& data) {
    strip_.ShowTestData(data);
    csField_.setValue(data.CS.value_or(-1));
    shownData_ = data;
    // Reading the fields back at once captures what they actually hold, such as a shortened text.
    strip_.CollectTestData(fieldData_);
    fieldData_.CS = data.CS ? data.CS : std::nullopt;
}

TestData TestDataFields::Collected(const TestData& data) const {
    TestData typed;
    strip_.CollectTestData(typed);
    // The field's missing-value marker becomes an empty optional.
    typed.CS =
        csField_.Value() == csField_.ValueMissing() ? std::nullopt : std::optional<double>(csField_.Value());
    TestData result = data;
    for (const TestKey& k : TestKeys())
        CopyKey(k, SameKey(k, typed, fieldData_) ? shownData_ : typed, result);
    return result;
}
