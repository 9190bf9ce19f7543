#pragma once

#include <QFrame>
#include <QList>
#include <array>

#include "MultiProbeTest.h"
#include "TDaten.h"

class QDateEdit;
class QLineEdit;
class QSpinBox;
class TEditFloat;

// A test value of the record, as the strip reports it.
using TestValueField = double TDaten::*;

// The test strip "Panel1" at the top of a document: the plant text edKennung, the date edDatum,
// the test number edVersNr and the six test values of the basin (edVolumen, edTemp, edLeitf,
// edLeistung, edQLuft, edHe). It shows a record's test data and collects them into a record; all
// its float fields validate through one path.
class TestStrip : public QFrame {
    Q_OBJECT
  public:
    explicit TestStrip(QWidget* parent = nullptr);

    // Shows the test data of a record. Each field whose text changes reports it, as an edit does.
    void ShowTestData(const TDaten& d);
    // Copies the fields into the record: the texts cut to the record's lengths, the values as the
    // fields hold them (an entry still being typed counts once it is validated).
    void CollectTestData(TDaten& d) const;
    // The same for the test data of a test of several probes: texts in UTF-8, a value shown empty
    // (the missing value −1) is not given.
    void ShowTestData(const TestData& t);
    void CollectTestData(TestData& t) const;

    // The strip's fields in keyboard order.
    QList<QWidget*> TabOrder() const;

  signals:
    // The text of a field changed, typed or set by the program.
    void entryChanged();
    // A test value that updates the shown results at once (volume, temperature, power, air flow,
    // submergence) was validated; the conductivity waits for the next collection.
    void testValueConfirmed(TestValueField field, double value);

  private:
    void FloatFieldValidated(TEditFloat* field);

    // One float field of the strip and the record field it edits.
    struct ValueField {
        TEditFloat* edit = nullptr;
        TestValueField recordField = nullptr;
        bool confirmsAtOnce = false;  // its validation updates the record and the shown results
    };

    QLineEdit* edKennung = nullptr;
    QDateEdit* edDatum = nullptr;
    QSpinBox* edVersNr = nullptr;
    std::array<ValueField, 6> valueFields_{};  // in the order of the layout
};
