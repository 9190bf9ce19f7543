#pragma once

#include "MultiProbeTest.h"

class AerationTestStrip;
class TEditFloat;

// The entry fields of a test's data: the test strip and cs20 beside the summary. They show the
// test data and give back what the user typed; a field the user has not changed gives back the
// value it was shown, even where it cannot hold that exactly (a long plant text, a test number that
// is no number), so that showing a test never changes it.
class TestDataFields {
  public:
    TestDataFields(AerationTestStrip& strip, TEditFloat& csField) : strip_(strip), csField_(csField) {}

    // Fills the fields and remembers what they showed.
    void Show(const TestData& data);
    // The fields' entries over `data`: the keys of the fields as typed, the rest of `data` kept.
    TestData Collected(const TestData& data) const;

  private:
    AerationTestStrip& strip_;
    TEditFloat& csField_;
    TestData shownData_;  // the test data as the fields showed them
    TestData fieldData_;  // what the fields gave back right after showing them
};

// Whether every key of the test data (TestKeys) is the same in `a` and `b`.
bool SameTestData(const TestData& a, const TestData& b);
// Copies the texts of the test data (plant, date, test number), not the values.
void CopyTestTexts(const TestData& from, TestData& to);
