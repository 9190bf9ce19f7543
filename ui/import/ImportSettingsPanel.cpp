/*
 * Builds a form of combo boxes, a spin box and a line edit that hold the choices of an import.
 * Each combo box starts with an "automatisch" item at index 0 that carries no data, and
 * showDetection rewrites its text to show what the detection found. settings() turns the current
 * items' data into an ImportSettings, leaving a member unset wherever the automatic item is
 * current, and setSettings does the reverse with every field's signals blocked. Column items carry
 * a string list as data: column numbers counted from 1, the names a settings object gives, or "-"
 * for no column. FillColumnChoices rebuilds the column lists when the table's columns change and
 * keeps the current choice by its data.
 */
#include "ImportSettingsPanel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <memory>
#include <vector>

#include "LocalNumbers.h"

namespace {

// Text of item 0 of every combo box and the spin box's special value text; showDetection appends
// the detected choice to it.
const QString kAutomatic = QStringLiteral("automatisch");

// The header line field: "automatisch" (−1), "keine" (0) or the line's number.
class HeaderLineBox : public QSpinBox {
  public:
    using QSpinBox::QSpinBox;

  protected:
    // Value 0 reads "keine"; −1, the spin box's minimum, shows the special value text without this
    // being called.
    QString textFromValue(int value) const override {
        return value == 0 ? QStringLiteral("keine") : QSpinBox::textFromValue(value);
    }
    int valueFromText(const QString& text) const override {
        return text.trimmed().compare(QStringLiteral("keine"), Qt::CaseInsensitive) == 0
                   ? 0
                   : QSpinBox::valueFromText(text);
    }
    // Any prefix of "keine" in any case, including an empty text, is Intermediate so typing it is
    // not refused; only all five letters are Acceptable.
    QValidator::State validate(QString& text, int& pos) const override {
        if (QStringLiteral("keine").startsWith(text.trimmed(), Qt::CaseInsensitive))
            return text.trimmed().size() == 5 ? QValidator::Acceptable : QValidator::Intermediate;
        return QSpinBox::validate(text, pos);
    }
};

// A value outside the four cases gives an empty string.
QString EncodingText(TextEncoding e) {
    switch (e) {
        case TextEncoding::Utf8:
            return QStringLiteral("UTF-8");
        case TextEncoding::Utf16LE:
            return QStringLiteral("UTF-16 LE");
        case TextEncoding::Utf16BE:
            return QStringLiteral("UTF-16 BE");
        case TextEncoding::Windows1252:
            return QStringLiteral("Windows-1252");
    }
    return {};
}

// Any character other than the four listed is labelled as no delimiter (one column).
QString DelimiterText(char d) {
    switch (d) {
        case ';':
            return QStringLiteral("Semikolon ;");
        case ',':
            return QStringLiteral("Komma ,");
        case '\t':
            return QStringLiteral("Tabulator");
        case ' ':
            return QStringLiteral("Leerzeichen");
        default:
            return QStringLiteral("keines (eine Spalte)");
    }
}

// Any character other than ',' is labelled as a point.
QString DecimalText(char d) {
    return d == ',' ? QStringLiteral("Komma ,") : QStringLiteral("Punkt .");
}

// The date and time formats offered, with the name the settings give them.
struct TimeFormatChoice {
    const char* text;
    const char* name;
};
// The order here is the order of cbTimeFormat's items after the automatic one; each name is stored
// as item data and handed to ParseTimeFormat by settings().
constexpr TimeFormatChoice kTimeFormats[] = {
    {"TT.MM.JJJJ hh:mm:ss", "dd.mm.yyyy"},
    {"JJJJ-MM-TT hh:mm:ss", "yyyy-mm-dd"},
    {"MM/TT/JJJJ hh:mm:ss AM/PM", "mm/dd/yyyy"},
    {"Uhrzeit hh:mm:ss", "hh:mm:ss"},
    {"Sekunden", "seconds"},
    {"Minuten", "minutes"},
    {"Stunden", "hours"},
    {"Tagesbruchteil", "days"},
};

// A detected format is shown by its offered text when its name is among the choices, otherwise by
// its bare name.
QString TimeFormatText(const TimeFormat& f) {
    if (f.kind == TimeKind::None) return QStringLiteral("keine Zeit");
    const std::string name = TimeFormatName(f);
    for (const TimeFormatChoice& c : kTimeFormats)
        if (name == c.name) return QString::fromUtf8(c.text);
    return QString::fromStdString(name);
}

// Selects the item that carries `data`, adding one with `text` when there is none.
void SelectData(QComboBox* box, const QVariant& data, const QString& text) {
    // findData compares QVariants, so a string list matches only when every element matches; an
    // added item keeps a choice visible even when it names no listed column.
    int index = box->findData(data);
    if (index < 0) {
        box->addItem(text, data);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

// The label of a column named in the settings: its number or its header text.
QString ColumnChoiceText(const QStringList& names) {
    // The "-" list is what the "keine" item carries; any other list, e.g. {"3"}, reads "Spalte 3".
    return names == QStringList{QStringLiteral("-")}
               ? QStringLiteral("keine")
               : QStringLiteral("Spalte ") + names.join(QStringLiteral(", "));
}

QStringList ToQStringList(const std::vector<ColumnName>& names) {
    QStringList list;
    for (const ColumnName& n : names)
        list.append(QString::fromStdString(n));
    return list;
}

std::vector<ColumnName> ToColumnNames(const QVariant& data) {
    std::vector<ColumnName> names;
    for (const QString& n : data.toStringList())
        names.push_back(n.toStdString());
    return names;
}

// The columns of a role, as "automatisch: …" shows them.
QString DetectedColumns(const ImportDetection& d, ColumnRole role, const QStringList& columns) {
    QStringList found;
    for (const DetectedColumn& c : d.columns)
        if (c.role == role) found.append(columns.value(c.number - 1, QString::number(c.number)));
    return found.isEmpty() ? QStringLiteral("keine") : found.join(QStringLiteral(", "));
}

}  // namespace

ImportSettingsPanel::ImportSettingsPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ImportSettingsPanel"));
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    // Each item's data is the enum value as int, cast back in settings().
    cbEncoding = NewCombo(QStringLiteral("cbEncoding"));
    for (TextEncoding e :
         {TextEncoding::Utf8, TextEncoding::Utf16LE, TextEncoding::Utf16BE, TextEncoding::Windows1252})
        cbEncoding->addItem(EncodingText(e), static_cast<int>(e));
    cbDelimiter = NewCombo(QStringLiteral("cbDelimiter"));
    for (char d : {';', ',', '\t', ' '})
        cbDelimiter->addItem(DelimiterText(d), QString(QLatin1Char(d)));
    cbDecimal = NewCombo(QStringLiteral("cbDecimal"));
    for (char d : {',', '.'})
        cbDecimal->addItem(DecimalText(d), QString(QLatin1Char(d)));
    edHeaderLine = new HeaderLineBox(this);
    edHeaderLine->setObjectName(QStringLiteral("edHeaderLine"));
    // −1, the minimum, shows the special value text and stands for automatic; 0 is "keine"; a
    // positive value is a line number.
    edHeaderLine->setRange(-1, 1000000);
    edHeaderLine->setSpecialValueText(kAutomatic);
    edHeaderLine->setValue(-1);
    edHeaderLine->setToolTip(QStringLiteral("Nummer der Zeile mit den Spaltenüberschriften; 0: keine"));
    cbTimeColumn = NewCombo(QStringLiteral("cbTimeColumn"));
    cbDateColumn = NewCombo(QStringLiteral("cbDateColumn"));
    cbDateColumn->setToolTip(QStringLiteral("Datumsspalte neben einer Spalte mit der Uhrzeit"));
    cbOxygenColumn = NewCombo(QStringLiteral("cbOxygenColumn"));
    cbTemperatureColumn = NewCombo(QStringLiteral("cbTemperatureColumn"));
    cbSensorColumn = NewCombo(QStringLiteral("cbSensorColumn"));
    cbSensorColumn->setToolTip(
        QStringLiteral("Spalte mit Name oder Seriennummer der Sonde: eine Sonde je Wert"));
    cbTimeFormat = NewCombo(QStringLiteral("cbTimeFormat"));
    for (const TimeFormatChoice& c : kTimeFormats)
        cbTimeFormat->addItem(QString::fromUtf8(c.text), QString::fromLatin1(c.name));
    edInterval = new QLineEdit(this);
    edInterval->setObjectName(QStringLiteral("edInterval"));
    edInterval->setPlaceholderText(QStringLiteral("aus der Zeitspalte"));
    edInterval->setToolTip(
        QStringLiteral("Messtakt in Sekunden für Messwerte ohne Zeit; ersetzt eine Zeitspalte"));
    lbIntervalNeeded =
        new QLabel(QStringLiteral("Die Messwerte haben keine Zeit: bitte den Messtakt angeben."), this);
    lbIntervalNeeded->setObjectName(QStringLiteral("lbIntervalNeeded"));
    lbIntervalNeeded->setStyleSheet(QStringLiteral("color: #b00000;"));
    lbIntervalNeeded->setWordWrap(true);
    lbIntervalNeeded->hide();

    form->addRow(QStringLiteral("Zeichenkodierung"), cbEncoding);
    form->addRow(QStringLiteral("Trennzeichen"), cbDelimiter);
    form->addRow(QStringLiteral("Dezimaltrennzeichen"), cbDecimal);
    form->addRow(QStringLiteral("Kopfzeile"), edHeaderLine);
    form->addRow(QStringLiteral("Zeitspalte"), cbTimeColumn);
    form->addRow(QStringLiteral("Datumsspalte"), cbDateColumn);
    form->addRow(QStringLiteral("Sauerstoff [mg/l]"), cbOxygenColumn);
    form->addRow(QStringLiteral("Temperatur"), cbTemperatureColumn);
    form->addRow(QStringLiteral("Sensorspalte"), cbSensorColumn);
    form->addRow(QStringLiteral("Datums-/Zeitformat"), cbTimeFormat);
    form->addRow(QStringLiteral("Messtakt [s]"), edInterval);
    form->addRow(lbIntervalNeeded);

    // Before any detection the column lists hold only their automatic item, plus "keine" for
    // temperature and sensor.
    FillColumnChoices(cbTimeColumn, {}, false);
    FillColumnChoices(cbDateColumn, {}, false);
    FillColumnChoices(cbOxygenColumn, {}, false);
    FillColumnChoices(cbTemperatureColumn, {}, true);
    FillColumnChoices(cbSensorColumn, {}, true);
    // Stays disabled until an explicit time column is chosen, through the connection below.
    cbDateColumn->setEnabled(false);

    // Combo boxes connect their own signal in NewCombo; only these two fields need connecting
    // here.
    connect(edHeaderLine, &QSpinBox::valueChanged, this, &ImportSettingsPanel::settingsChanged);
    connect(edInterval, &QLineEdit::textChanged, this, &ImportSettingsPanel::settingsChanged);
    // A date column belongs to a chosen time-of-day column.
    connect(cbTimeColumn, &QComboBox::currentIndexChanged, this,
            [this](int index) { cbDateColumn->setEnabled(index > 0); });
}

QComboBox* ImportSettingsPanel::NewCombo(const QString& name) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    // Item 0 has no data, so currentData() is invalid while it is current, which settings() reads
    // as automatic.
    box->addItem(kAutomatic);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(14);
    connect(box, &QComboBox::currentIndexChanged, this, &ImportSettingsPanel::settingsChanged);
    return box;
}

void ImportSettingsPanel::FillColumnChoices(QComboBox* box, const QStringList& columns, bool offersNone) {
    // The same columns again (most changes of a setting): the list stays as it is, also while open.
    const int first = offersNone ? 2 : 1;
    // The columns last filled are kept as a dynamic property of the box; items that SelectData
    // added beyond them survive an unchanged list.
    const QVariant shown = box->property("columns");
    if (shown.isValid() && shown.toStringList() == columns && box->count() >= first + columns.size()) return;
    box->setProperty("columns", columns);
    // Blocked so that rebuilding and reselecting emit no settingsChanged.
    const QSignalBlocker block(box);
    // The choice is taken by its data before the items go; for the automatic item it is invalid
    // and the box returns to item 0.
    const QVariant chosen = box->currentData();
    const QString chosenText = box->currentText();
    // Removes every item but item 0, whose text showDetection may have set.
    while (box->count() > 1)
        box->removeItem(box->count() - 1);
    if (offersNone) box->addItem(QStringLiteral("keine"), QStringList{QStringLiteral("-")});
    for (int c = 0; c < columns.size(); ++c)
        box->addItem(columns[c], QStringList{QString::number(c + 1)});
    // A former choice whose column is no longer listed is added back under its old text.
    if (chosen.isValid())
        SelectData(box, chosen, chosenText);
    else
        box->setCurrentIndex(0);
}

ImportSettings ImportSettingsPanel::settings() const {
    ImportSettings s;
    if (const QVariant v = cbEncoding->currentData(); v.isValid())
        s.encoding = static_cast<TextEncoding>(v.toInt());
    if (const QVariant v = cbDelimiter->currentData(); v.isValid())
        s.delimiter = v.toString().at(0).toLatin1();
    if (const QVariant v = cbDecimal->currentData(); v.isValid()) s.decimal = v.toString().at(0).toLatin1();
    if (edHeaderLine->value() >= 0) s.headerLine = edHeaderLine->value();
    // The time list holds the date column first and the time column last, e.g. {"1", "2"}; a date
    // column counts only beside an explicit time column.
    if (const QVariant time = cbTimeColumn->currentData(); time.isValid()) {
        if (const QVariant date = cbDateColumn->currentData(); date.isValid()) s.time = ToColumnNames(date);
        for (const ColumnName& n : ToColumnNames(time))
            s.time.push_back(n);
    }
    // Oxygen keeps the whole list; temperature and sensor take only its first name, so "keine"
    // gives "-".
    if (const QVariant v = cbOxygenColumn->currentData(); v.isValid()) s.oxygen = ToColumnNames(v);
    if (const QVariant v = cbTemperatureColumn->currentData(); v.isValid())
        s.temperature = v.toStringList().value(0).toStdString();
    if (const QVariant v = cbSensorColumn->currentData(); v.isValid())
        s.sensor = v.toStringList().value(0).toStdString();
    if (const QVariant v = cbTimeFormat->currentData(); v.isValid())
        s.timeFormat = ParseTimeFormat(v.toString().toStdString());
    // An interval that does not parse, or is zero or negative, stays unset.
    if (const auto interval = ParseLocalNumber(edInterval->text()); interval && *interval > 0)
        s.interval = interval;
    return s;
}

void ImportSettingsPanel::setSettings(const ImportSettings& s) {
    const QList<QObject*> fields = {cbEncoding,     cbDelimiter,  cbDecimal,      edHeaderLine,
                                    cbTimeColumn,   cbDateColumn, cbOxygenColumn, cbTemperatureColumn,
                                    cbSensorColumn, cbTimeFormat, edInterval};
    // The blockers stay in this vector, and the fields stay silent, until the method returns.
    std::vector<std::unique_ptr<QSignalBlocker>> blocks;
    for (QObject* f : fields)
        blocks.push_back(std::make_unique<QSignalBlocker>(f));

    cbEncoding->setCurrentIndex(s.encoding ? cbEncoding->findData(static_cast<int>(*s.encoding)) : 0);
    // max(0, …) turns a delimiter or decimal sign that is not offered into the automatic item.
    cbDelimiter->setCurrentIndex(
        s.delimiter ? std::max(0, cbDelimiter->findData(QString(QLatin1Char(*s.delimiter)))) : 0);
    cbDecimal->setCurrentIndex(s.decimal ? std::max(0, cbDecimal->findData(QString(QLatin1Char(*s.decimal))))
                                         : 0);
    edHeaderLine->setValue(s.headerLine.value_or(-1));
    // An empty list selects automatic; otherwise the item with the same data, or a new one
    // labelled by ColumnChoiceText.
    const auto selectColumns = [](QComboBox* box, const std::vector<ColumnName>& names) {
        if (names.empty()) {
            box->setCurrentIndex(0);
            return;
        }
        const QStringList list = ToQStringList(names);
        SelectData(box, list, ColumnChoiceText(list));
    };
    // The time column is the last name of s.time and the date column its first when there are two,
    // the reverse of how settings() builds the list.
    selectColumns(cbTimeColumn, s.time.empty() ? s.time : std::vector<ColumnName>{s.time.back()});
    selectColumns(cbDateColumn,
                  s.time.size() == 2 ? std::vector<ColumnName>{s.time.front()} : std::vector<ColumnName>{});
    // The time box's signals are blocked, so its connection cannot enable the date field; this
    // line does it instead.
    cbDateColumn->setEnabled(!s.time.empty());
    selectColumns(cbOxygenColumn, s.oxygen);
    selectColumns(cbTemperatureColumn,
                  s.temperature ? std::vector<ColumnName>{*s.temperature} : std::vector<ColumnName>{});
    selectColumns(cbSensorColumn, s.sensor ? std::vector<ColumnName>{*s.sensor} : std::vector<ColumnName>{});
    // A format name that is not offered falls back to the automatic item through max(0, …).
    cbTimeFormat->setCurrentIndex(
        s.timeFormat
            ? std::max(0, cbTimeFormat->findData(QString::fromStdString(TimeFormatName(*s.timeFormat))))
            : 0);
    // Written in the local number format that ParseLocalNumber reads back in settings().
    edInterval->setText(s.interval ? FormatLocalGeneral(*s.interval, 15) : QString());
}

void ImportSettingsPanel::showDetection(const ImportResult& r, const QStringList& columns) {
    // What the detection chose itself, not what a setting made of it.
    const ImportDetection& d = r.automatic;
    const bool shapeFound = r.automaticShapeFound;
    const auto automatic = [](QComboBox* box, const QString& detected) {
        // An empty detection text leaves plain "automatisch"; otherwise, e.g., "automatisch:
        // Semikolon ;".
        box->setItemText(0, detected.isEmpty() ? kAutomatic : kAutomatic + QStringLiteral(": ") + detected);
    };
    automatic(cbEncoding,
              EncodingText(d.encoding) + (d.byteOrderMark ? QStringLiteral(" mit BOM") : QString()));
    automatic(cbDelimiter, shapeFound ? DelimiterText(d.delimiter) +
                                            (d.sepLine ? QStringLiteral(" (Zeile sep=)") : QString())
                                      : QString());
    automatic(cbDecimal, r.shapeFound ? DecimalText(d.decimal) : QString());
    // The spin box shows this text at −1, so the detected header line appears there, e.g.
    // "automatisch: 3"; without a found shape it stays plain.
    edHeaderLine->setSpecialValueText(
        !shapeFound ? kAutomatic
                    : kAutomatic + QStringLiteral(": ") +
                          (d.headerLine > 0 ? QString::number(d.headerLine) : QStringLiteral("keine")));

    // The lists are refilled before their item 0 texts are set; FillColumnChoices keeps item 0 and
    // the current choice.
    FillColumnChoices(cbTimeColumn, columns, false);
    FillColumnChoices(cbDateColumn, columns, false);
    FillColumnChoices(cbOxygenColumn, columns, false);
    FillColumnChoices(cbTemperatureColumn, columns, true);
    FillColumnChoices(cbSensorColumn, columns, true);
    // Without detected columns every column box and the format box show plain "automatisch".
    const bool planned = !d.columns.empty();
    automatic(cbTimeColumn, planned ? DetectedColumns(d, ColumnRole::Time, columns) : QString());
    automatic(cbDateColumn, planned ? DetectedColumns(d, ColumnRole::Date, columns) : QString());
    automatic(cbOxygenColumn, planned ? DetectedColumns(d, ColumnRole::Oxygen, columns) : QString());
    automatic(cbTemperatureColumn,
              planned ? DetectedColumns(d, ColumnRole::Temperature, columns) : QString());
    automatic(cbSensorColumn, planned ? DetectedColumns(d, ColumnRole::Sensor, columns) : QString());
    automatic(cbTimeFormat, planned ? TimeFormatText(d.time) : QString());
}

void ImportSettingsPanel::showIntervalNeeded(bool needed) {
    lbIntervalNeeded->setVisible(needed);
    // An empty style sheet returns the field to its default look.
    edInterval->setStyleSheet(needed ? QStringLiteral("background-color: #fff0c0;") : QString());
}
