#pragma once

#include <QDate>
#include <QFrame>
#include <QList>
#include <utility>
#include <vector>

#include "MultiProbeTest.h"
#include "TDaten.h"

class OptionalDateEdit;
class OptionalSpinBox;
class QLineEdit;
class TEditFloat;
struct TestKey;

// A test value of the record, as the strip reports it.
using TestValueField = double TDaten::*;

// The test strip "Panel1" at the top of a document: the entry fields of the test keys
// (TestKeys.h) that stand on it, the plant text edKennung, the date edDatum, the test number
// edVersNr and the test values of the basin (edVolumen, edTemp, edLeitf, edLeistung, edQLuft,
// edHe). It shows a record's test data and collects them into a record; all its float fields
// validate through one path.
class AerationTestStrip : public QFrame {
    Q_OBJECT
  public:
    // Which keys the strip shows: those of the single-probe record, or every key of a test of
    // several probes (also the barometric pressure and the site's elevation).
    enum class Keys { Record, Test };

    explicit AerationTestStrip(Keys keys = Keys::Record, QWidget* parent = nullptr);

    // Shows the test data of a record. Each field whose text changes reports it, as an edit does.
    // A test number or a date that the record does not hold shows empty; a date text that is no
    // date too, and it is collected back unchanged as long as the date field is left alone.
    void ShowTestData(const TDaten& d);
    // Copies the fields into the record: the texts cut to the record's lengths (an empty number
    // or date field gives an empty text), the values as the fields hold them (an entry still being
    // typed counts once it is validated).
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
    // The date as the record holds it: shown, or empty when it is no date.
    void ShowDate(const QString& text);
    // The date to store: the text shown by ShowDate while the field kept its date, else the field's.
    QString CollectedDate() const;
    // The number to store: empty when the field is empty.
    QString CollectedNumber() const;

    // One float field of the strip and the key it edits.
    struct ValueField {
        TEditFloat* edit = nullptr;
        const TestKey* key = nullptr;
    };

    QLineEdit* edKennung = nullptr;
    OptionalDateEdit* edDatum = nullptr;
    OptionalSpinBox* edVersNr = nullptr;
    QString shownDateText_;  // the date text of the record shown last
    QDate shownDate_;        // the date the field showed for it (no date: the field's empty one)
    std::vector<ValueField> valueFields_;             // in the order of the layout
    std::vector<std::pair<int, QWidget*>> tabOrder_;  // the fields by their place in the keyboard order
};
