/*
 * Builds the white test-data strip at the top of a document and moves its entries to and from
 * either a TDaten record or the TestData of a test of several probes. The six float fields are
 * laid out from the table kValueFields and kept in valueFields_ together with the TDaten member
 * each one edits, so showing and collecting a record is a loop over member pointers. The TestData
 * overloads find the same fields by object name through kTestValueFields instead. Every text
 * change is passed on as entryChanged, while a validation becomes testValueConfirmed only for the
 * fields flagged to confirm at once. Dates go through ShowDate, which remembers the shown text so
 * that collecting can return it unchanged.
 */
#include "TestStrip.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>

#include "Codepage.h"
#include "FormControls.h"
#include "OptionalDateEdit.h"
#include "OptionalSpinBox.h"
#include "TEditFloat.h"

namespace {

// A float field of the strip: its place, texts and record field.
struct ValueFieldLayout {
    const char* name;
    const char* label;
    const char* labelName;
    const char* unit;
    const char* unitName;
    const char* hint;
    // Help id passed to SetHint together with the hint text.
    int help;
    // Grid cell of the label; the field goes one column to the right and the unit two columns to
    // the right.
    int row;
    int column;
    TestValueField recordField;
    // Copied into ValueField::confirmsAtOnce; only the conductivity row sets it to false.
    bool confirmsAtOnce;
};

// The constructor pairs this table with valueFields_ by index, for valueFields_.size() entries, so
// the order here is the order of valueFields_. Rows 0 and 1 each hold three groups, starting at
// columns 4, 7 and 10.
const ValueFieldLayout kValueFields[] = {
    {"edVolumen", "Volumen", "lbVolumen", "m³", "EinhVol", "Volumen des Versuchsbeckens", 1005, 0, 4,
     &TDaten::Volumen, true},
    {"edTemp", "Temperatur", "lbTemp", "°C", "lbEinhTemp", "Wassertemperatur während des Versuchs", 1006, 0,
     7, &TDaten::Temp, true},
    {"edLeitf", "Leitfähigkeit", "lbLeitf", "µS/cm", "lbEinhLeitf",
     "Leitfähigkeit des Versuchswassers\r\nzur Normierung auf Salzgehalt 1000 mg/l", 1006, 0, 10,
     &TDaten::Leitf, false},
    {"edLeistung", "Leistung", "lbLeistung", "kW", "lbEinhLeistung",
     "Leistungsaufnahme des Belüftungssystems \r\nwährend des Versuchs", 1007, 1, 4, &TDaten::Leistung, true},
    {"edQLuft", "Luftmenge", "lbLuftmenge", "m³/h", "lbEinhQL",
     "Luftvolumenstrom während des Versuchs \r\n(nur bei Druckbelüftungen)", 1008, 1, 7, &TDaten::QL, true},
    {"edHe", "Einblastiefe", "lbEinblastiefe", "m", "lbEinhHE",
     "Einblastiefe der Belüfter\r\n(nur bei Druckbelüftungen)", 1009, 1, 10, &TDaten::EBT, true},
};

// Record texts are stored as code-page bytes, so the field's text is converted through its UTF-8
// form before it is stored.
std::string ToRecordText(const QString& s) {
    return Utf8ToCp1252(s.toStdString());
}

QString FromRecordText(const std::string& bytes) {
    return QString::fromStdString(Cp1252ToUtf8(bytes));
}

// The date as the record holds it; nothing when the text is no date.
QDate ParseRecordDate(const QString& text) {
    // The patterns are tried in order and the first valid parse wins: zero-padded day and month
    // first, then unpadded, then the locale's short format. An invalid QDate means that none of
    // them matched.
    const QString t = text.trimmed();
    for (const QString& format : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"),
                                  QLocale().dateFormat(QLocale::ShortFormat)}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid()) return d;
    }
    return {};
}

}  // namespace

TestStrip::TestStrip(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Panel1"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    SetHint(this, QStringLiteral("Versuchsdaten"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(3);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;

    edKennung = new QLineEdit(this);
    edKennung->setObjectName(QStringLiteral("edKennung"));
    // Caps typing at 80 characters.
    edKennung->setMaxLength(80);
    SetHint(edKennung, QStringLiteral("Bezeichnung der Anlage \r\n(zur Dokumentation)"), 1101);
    edDatum = new OptionalDateEdit(this);
    edDatum->setObjectName(QStringLiteral("edDatum"));
    edDatum->calendarWidget()->window()->setWindowTitle(QStringLiteral("Datum..."));
    edDatum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    SetHint(edDatum, QStringLiteral("Versuchsdatum\r\n(zur Dokumentation)"), 1003);
    // 0 is no number and shows empty.
    edVersNr = new OptionalSpinBox(this);
    edVersNr->setObjectName(QStringLiteral("edVersNr"));
    // The range starts at 0 because CollectedNumber treats the minimum as "no number".
    edVersNr->setRange(0, 99);
    edVersNr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetHint(edVersNr, QStringLiteral("Versuchsnummer \r\n(zur Dokumentation)"), 1002);

    grid->addWidget(NewLabel(QStringLiteral("lbKennung"), QStringLiteral("Kennung"), this, right), 0, 0);
    grid->addWidget(edKennung, 0, 1, 1, 3);
    grid->addWidget(NewLabel(QStringLiteral("lbDatum"), QStringLiteral("Datum"), this, right), 1, 0);
    grid->addWidget(edDatum, 1, 1);
    grid->addWidget(NewLabel(QStringLiteral("lbVersNr"), QStringLiteral("Versuch Nr."), this, right), 1, 2);
    grid->addWidget(edVersNr, 1, 3);

    // Each pass creates the field, its label and its unit in the grid cells the table gives for
    // that entry.
    for (std::size_t i = 0; i < valueFields_.size(); ++i) {
        const ValueFieldLayout& c = kValueFields[i];
        TEditFloat* field = NewFloatField(QString::fromUtf8(c.name), this);
        SetHint(field, QString::fromUtf8(c.hint), c.help);
        grid->addWidget(NewLabel(QString::fromUtf8(c.labelName), QString::fromUtf8(c.label), this, right),
                        c.row, c.column);
        grid->addWidget(field, c.row, c.column + 1);
        grid->addWidget(NewLabel(QString::fromUtf8(c.unitName), QString::fromUtf8(c.unit), this), c.row,
                        c.column + 2);
        // Remembers the field with its member pointer, so later loops need no name lookups.
        valueFields_[i] = {field, c.recordField, c.confirmsAtOnce};
        // Text changes of every float field count as entries, but validation goes through
        // FloatFieldValidated, which filters by confirmsAtOnce.
        connect(field, &QLineEdit::textChanged, this, &TestStrip::entryChanged);
        connect(field, &TEditFloat::OnValidate, this, &TestStrip::FloatFieldValidated);
    }
    // Column 13 lies past the last unit column (10 + 2) and takes all the extra width, so the
    // groups stay packed to the left.
    grid->setColumnStretch(13, 1);

    connect(edKennung, &QLineEdit::textChanged, this, &TestStrip::entryChanged);
    connect(edDatum, &QDateEdit::dateChanged, this, &TestStrip::entryChanged);
    connect(edVersNr, &QSpinBox::textChanged, this, &TestStrip::entryChanged);
    // A new test: number 1 of today.
    edVersNr->setValue(1);
    edDatum->setDate(QDate::currentDate());
}

// Searches the six entries for the sender; the conductivity field matches but has confirmsAtOnce
// false, so it emits nothing.
void TestStrip::FloatFieldValidated(TEditFloat* field) {
    for (const ValueField& f : valueFields_)
        if (f.edit == field && f.confirmsAtOnce) emit testValueConfirmed(f.recordField, field->Value());
}

void TestStrip::ShowDate(const QString& text) {
    const QDate date = ParseRecordDate(text);
    // A date that is not after the field's minimum date is treated like no date and the field is
    // cleared.
    if (date.isValid() && date > edDatum->minimumDate())
        edDatum->setDate(date);
    else
        edDatum->clearDate();
    shownDateText_ = text;
    // Read back from the field after it was set or cleared, so later comparisons use what the
    // field actually holds.
    shownDate_ = edDatum->date();
}

// While the date is unchanged, the record's own text comes back as it was given, for example in
// the unpadded d.M.yyyy form rather than the field's dd.MM.yyyy form. After an edit the field's
// text is returned, or an empty text when the field has no date.
QString TestStrip::CollectedDate() const {
    if (shownDate_.isValid() && edDatum->date() == shownDate_) return shownDateText_;
    return edDatum->hasDate() ? edDatum->text() : QString();
}

QString TestStrip::CollectedNumber() const {
    // At the minimum of 0 the result is an empty text, so an empty test number shown as 0 is
    // collected as empty again.
    return edVersNr->value() == edVersNr->minimum() ? QString() : QString::number(edVersNr->value());
}

void TestStrip::ShowTestData(const TDaten& d) {
    edKennung->setText(FromRecordText(d.Kennung.str()));
    bool ok = false;
    // A number text that does not parse becomes 0, which the field shows as empty.
    const int nr = QString::fromStdString(d.VersNr.str()).trimmed().toInt(&ok);
    edVersNr->setValue(ok ? nr : 0);
    ShowDate(FromRecordText(d.Datum.str()));
    for (const ValueField& f : valueFields_)
        f.edit->setValue(d.*f.recordField);
    // A long name is shown from its start.
    edKennung->setCursorPosition(0);
}

// Texts are converted to the record's code page; each value is written through the member pointer
// stored with its field.
void TestStrip::CollectTestData(TDaten& d) const {
    d.Kennung = ToRecordText(edKennung->text());
    d.VersNr = ToRecordText(CollectedNumber());
    d.Datum = ToRecordText(CollectedDate());
    for (const ValueField& f : valueFields_)
        d.*f.recordField = f.edit->Value();
}

QList<QWidget*> TestStrip::TabOrder() const {
    // The float fields are looked up by object name, so the names here must match kValueFields. In
    // this order edHe comes before edQLuft, unlike in the layout.
    const auto field = [this](const char* name) { return findChild<TEditFloat*>(QLatin1String(name)); };
    return {edDatum,         edVersNr,         field("edVolumen"),
            field("edTemp"), field("edLeitf"), field("edLeistung"),
            field("edHe"),   field("edQLuft"), edKennung};
}

namespace {

// The test values of a test of several probes, by the name of their field.
const std::pair<const char*, std::optional<double> TestData::*> kTestValueFields[] = {
    {"edVolumen", &TestData::Volumen},   {"edTemp", &TestData::Temp}, {"edLeitf", &TestData::Leitf},
    {"edLeistung", &TestData::Leistung}, {"edQLuft", &TestData::QL},  {"edHe", &TestData::EBT}};

}  // namespace

void TestStrip::ShowTestData(const TestData& t) {
    edKennung->setText(QString::fromStdString(t.Kennung));
    bool ok = false;
    // The test data texts are UTF-8 already, so they are shown without code-page conversion.
    const int nr = QString::fromStdString(t.VersNr).trimmed().toInt(&ok);
    edVersNr->setValue(ok ? nr : 0);
    ShowDate(QString::fromStdString(t.Datum));
    for (const auto& [name, field] : kTestValueFields)
        findChild<TEditFloat*>(QLatin1String(name))->setValue((t.*field).value_or(-1));
    edKennung->setCursorPosition(0);
}

void TestStrip::CollectTestData(TestData& t) const {
    t.Kennung = edKennung->text().toStdString();
    t.VersNr = CollectedNumber().toStdString();
    t.Datum = CollectedDate().toStdString();
    for (const auto& [name, field] : kTestValueFields) {
        const TEditFloat* edit = findChild<TEditFloat*>(QLatin1String(name));
        // A field that holds its missing value becomes nullopt, which mirrors the −1 that
        // ShowTestData writes.
        t.*field =
            edit->Value() == edit->ValueMissing() ? std::nullopt : std::optional<double>(edit->Value());
    }
}
