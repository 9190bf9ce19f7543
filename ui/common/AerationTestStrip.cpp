/*
 * Builds a white strip of entry fields from the TestKeys table, placing each one at its key's
 * strip row and column. Text keys become one plant text, one date or one number widget, depending
 * on their kind. Value keys become float fields with a label and a unit. The strip shows and
 * collects two record forms: TDaten, whose texts are cp1252 bytes and whose values are reached
 * through each key's recordValue member pointer, and TestData, whose texts go straight to
 * std::string and whose optional values are reached through value. Every edit emits entryChanged,
 * and values whose key confirmsAtOnce also emit testValueConfirmed once validated.
 */
#include "AerationTestStrip.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <algorithm>
#include <utility>

#include "Codepage.h"
#include "FormControls.h"
#include "OptionalDateEdit.h"
#include "OptionalSpinBox.h"
#include "TEditFloat.h"
#include "TestKeys.h"

namespace {

QString Utf8(std::string_view text) {
    // The explicit length is used because a string_view need not end in a terminator.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The entry field's label, or its unit, in the strip.
QLabel* StripLabel(std::string_view name, std::string_view text, QWidget* parent,
                   Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    return NewLabel(Utf8(name), Utf8(text), parent, alignment);
}

std::string ToRecordText(const QString& s) {
    // Record texts are cp1252 bytes, so the text is converted both ways at the record boundary.
    return Utf8ToCp1252(s.toStdString());
}

QString FromRecordText(const std::string& bytes) {
    return QString::fromStdString(Cp1252ToUtf8(bytes));
}

// A field's place in the keyboard order: row by row, left to right, as the strip is read.
int PlaceInRows(const StripPlace& place) {
    // Row 1 column 4 gives 1004, which sorts before row 2 column 0 at 2000; this holds as long as
    // columns stay below 1000.
    return place.row * 1000 + place.column;
}

// The date as the record holds it; nothing when the text is no date.
QDate ParseRecordDate(const QString& text) {
    const QString t = text.trimmed();
    // The formats are tried in order and the first valid date wins: day and month without leading
    // zeros pass the second format, and the locale's short format comes last.
    for (const QString& format : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"),
                                  QLocale().dateFormat(QLocale::ShortFormat)}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid()) return d;
    }
    return {};
}

}  // namespace

AerationTestStrip::AerationTestStrip(Keys keys, QWidget* parent) : QFrame(parent) {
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

    // The texts: the plant (free text), the date and the test number, one field of each kind.
    for (const TestKey& k : TestKeys()) {
        // Value keys are laid out below, and a negative row keeps a key out of the strip.
        if (k.IsValue() || k.strip.row < 0) continue;
        QWidget* field = nullptr;
        int span = 1;
        switch (k.kind) {
            case TestKeyKind::Text:
                edKennung = new QLineEdit(this);
                // The length limit is the capacity of the record's fixed Kennung field, so an
                // entered text fits it.
                edKennung->setMaxLength(static_cast<int>(decltype(TDaten::Kennung)::capacity));
                field = edKennung;
                span = 3;  // the plant text is as wide as the date and the number together
                break;
            case TestKeyKind::Date:
                edDatum = new OptionalDateEdit(this);
                edDatum->calendarWidget()->window()->setWindowTitle(QStringLiteral("Datum..."));
                edDatum->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
                field = edDatum;
                break;
            case TestKeyKind::Number:
                // 0 is no number and shows empty.
                edVersNr = new OptionalSpinBox(this);
                // The minimum 0 is what CollectedNumber turns into an empty text.
                edVersNr->setRange(0, 99);
                edVersNr->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                field = edVersNr;
                break;
            case TestKeyKind::Value:
                break;
        }
        field->setObjectName(Utf8(k.field));
        SetHint(field, Utf8(k.hint), k.help);
        grid->addWidget(StripLabel(k.labelName, k.label, this, right), k.strip.row, k.strip.column);
        // The plant text takes the room that the window gives the strip; the date and the number
        // keep their size beside it.
        grid->addWidget(field, k.strip.row, k.strip.column + 1, 1, span,
                        field == edKennung ? Qt::Alignment() : Qt::AlignLeft | Qt::AlignVCenter);
        // Each field is paired with its place and sorted later, so the keyboard order follows the
        // layout rather than the table order.
        tabOrder_.push_back({PlaceInRows(k.strip), field});
    }

    // The values, in the order of the layout.
    std::vector<const TestKey*> values;
    for (const TestKey& k : TestKeys())
        if (k.IsValue() && k.strip.row >= 0 && (keys == Keys::Test || k.recordValue)) values.push_back(&k);
    // Row and column are compared together, and the stable sort keeps table order for keys at the
    // same place.
    std::stable_sort(values.begin(), values.end(), [](const TestKey* a, const TestKey* b) {
        return std::pair(a->strip.row, a->strip.column) < std::pair(b->strip.row, b->strip.column);
    });
    for (const TestKey* k : values) {
        TEditFloat* field = NewFloatField(Utf8(k->field), this);
        SetHint(field, Utf8(k->hint), k->help);
        grid->addWidget(StripLabel(k->labelName, k->label, this, right), k->strip.row, k->strip.column);
        grid->addWidget(field, k->strip.row, k->strip.column + 1);
        grid->addWidget(StripLabel(k->unitName, k->unit, this), k->strip.row, k->strip.column + 2);
        // valueFields_ links each edit to its key, and the show and collect methods walk this
        // list.
        valueFields_.push_back({field, k});
        tabOrder_.push_back({PlaceInRows(k->strip), field});
        connect(field, &QLineEdit::textChanged, this, &AerationTestStrip::entryChanged);
        connect(field, &TEditFloat::OnValidate, this, &AerationTestStrip::FloatFieldValidated);
    }
    // The sort is stable, so fields at the same place keep the order in which they were added.
    std::stable_sort(tabOrder_.begin(), tabOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The last column under the plant text widens with the window, so that the plant text does;
    // the values stay together to the right of it.
    grid->setColumnStretch(3, 1);

    connect(edKennung, &QLineEdit::textChanged, this, &AerationTestStrip::entryChanged);
    connect(edDatum, &QDateEdit::dateChanged, this, &AerationTestStrip::entryChanged);
    connect(edVersNr, &QSpinBox::textChanged, this, &AerationTestStrip::entryChanged);
    // A new test: number 1 of today.
    edVersNr->setValue(1);
    edDatum->setDate(QDate::currentDate());
}

void AerationTestStrip::FloatFieldValidated(TEditFloat* field) {
    // The loop does not stop at a match, so every entry that holds this field emits.
    for (const ValueField& f : valueFields_)
        if (f.edit == field && f.key->confirmsAtOnce && f.key->recordValue)
            emit testValueConfirmed(f.key->recordValue, field->Value());
}

void AerationTestStrip::ShowDate(const QString& text) {
    const QDate date = ParseRecordDate(text);
    // A date that does not parse, or that lies at or before the edit's minimum, clears the edit
    // instead.
    if (date.isValid() && date > edDatum->minimumDate())
        edDatum->setDate(date);
    else
        edDatum->clearDate();
    // The record's own text and the date shown for it are kept, so that CollectedDate can tell
    // whether the user changed the date.
    shownDateText_ = text;
    shownDate_ = edDatum->date();
}

QString AerationTestStrip::CollectedDate() const {
    // An untouched date gives back the record's text unchanged, even in another spelling; a
    // changed date gives the edit's dd.MM.yyyy text, or empty when it holds none.
    if (shownDate_.isValid() && edDatum->date() == shownDate_) return shownDateText_;
    return edDatum->hasDate() ? edDatum->text() : QString();
}

QString AerationTestStrip::CollectedNumber() const {
    return edVersNr->value() == edVersNr->minimum() ? QString() : QString::number(edVersNr->value());
}

void AerationTestStrip::ShowTestData(const TDaten& d) {
    edKennung->setText(FromRecordText(d.Kennung.str()));
    bool ok = false;
    const int nr = QString::fromStdString(d.VersNr.str()).trimmed().toInt(&ok);
    // A number that does not parse shows as 0, which is empty.
    edVersNr->setValue(ok ? nr : 0);
    ShowDate(FromRecordText(d.Datum.str()));
    for (const ValueField& f : valueFields_)
        if (f.key->recordValue) f.edit->setValue(d.*f.key->recordValue);
    // A long name is shown from its start.
    edKennung->setCursorPosition(0);
}

void AerationTestStrip::CollectTestData(TDaten& d) const {
    // Each text is converted to cp1252 before it is stored in the record's fields.
    d.Kennung = ToRecordText(edKennung->text());
    d.VersNr = ToRecordText(CollectedNumber());
    d.Datum = ToRecordText(CollectedDate());
    for (const ValueField& f : valueFields_)
        if (f.key->recordValue) d.*f.key->recordValue = f.edit->Value();
}

QList<QWidget*> AerationTestStrip::TabOrder() const {
    QList<QWidget*> order;
    // The fields come out in the order of their sorted places.
    for (const auto& [tab, field] : tabOrder_)
        order.append(field);
    return order;
}

void AerationTestStrip::ShowTestData(const TestData& t) {
    edKennung->setText(QString::fromStdString(t.Kennung));
    bool ok = false;
    const int nr = QString::fromStdString(t.VersNr).trimmed().toInt(&ok);
    edVersNr->setValue(ok ? nr : 0);
    ShowDate(QString::fromStdString(t.Datum));
    for (const ValueField& f : valueFields_)
        f.edit->setValue((t.*f.key->value).value_or(-1));
    edKennung->setCursorPosition(0);
}

void AerationTestStrip::CollectTestData(TestData& t) const {
    t.Kennung = edKennung->text().toStdString();
    t.VersNr = CollectedNumber().toStdString();
    t.Datum = CollectedDate().toStdString();
    // Unlike the TDaten form, every value field is written here, including those without a record
    // member.
    for (const ValueField& f : valueFields_) {
        const TEditFloat* edit = f.edit;
        t.*f.key->value =
            edit->Value() == edit->ValueMissing() ? std::nullopt : std::optional<double>(edit->Value());
    }
}
