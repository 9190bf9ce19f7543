/*
 * A dialog that computes oxygen saturation with SaturationCsPT from four entries (temperature, air
 * pressure, blowing depth and reference depth). Each entry's valueChanged calls AnyChange(), which
 * recomputes the value and writes it into the bold result label. The transfer button emits takeCs
 * with Cs(), which is the same value rounded to the two decimals shown, and then accepts the
 * dialog. The constructor wires the signals before FormCreate() sets the defaults, so the label is
 * filled from the start.
 */
#include "TCsDialog.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "Saturation.h"

namespace {

// Builds a spin box without arrows, aligned right, with the given decimals and range; values
// outside the range are clamped by QDoubleSpinBox.
QDoubleSpinBox* decimalEntry(QWidget* parent, const char* name, int decimals, double minimum,
                             double maximum) {
    auto* ed = new QDoubleSpinBox(parent);
    ed->setObjectName(QLatin1String(name));
    ed->setDecimals(decimals);
    ed->setRange(minimum, maximum);
    ed->setButtonSymbols(QAbstractSpinBox::NoButtons);
    ed->setAlignment(Qt::AlignRight);
    ed->setMinimumWidth(90);
    return ed;
}

}  // namespace

TCsDialog::TCsDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CsDialog"));
    setWindowTitle(QStringLiteral("O2-Sättigung nach EN"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Closing this dialog does not count toward quitting the application when it is the last
    // window left.
    setAttribute(Qt::WA_QuitOnClose, false);

    edTCS = decimalEntry(this, "edTCS", 1, -10.0, 60.0);
    edPa = decimalEntry(this, "edPa", 0, 0.0, 9999.0);
    edHE = decimalEntry(this, "edHE", 2, 0.0, 99.99);
    edHb = new QSpinBox(this);
    edHb->setObjectName(QStringLiteral("edHb"));
    edHb->setRange(0, 100);
    edHb->setAlignment(Qt::AlignRight);

    lbCsDIN = new QLabel(this);
    lbCsDIN->setObjectName(QStringLiteral("lbCsDIN"));
    QFont resultFont = lbCsDIN->font();
    resultFont.setBold(true);
    resultFont.setPointSizeF(resultFont.pointSizeF() * 1.5);
    lbCsDIN->setFont(resultFont);
    lbCsDIN->setAlignment(Qt::AlignCenter);
    // Room for the widest result, so the fixed-size dialog does not change its size while typing.
    lbCsDIN->setMinimumWidth(
        QFontMetrics(resultFont).horizontalAdvance(QStringLiteral("cs p,t = 00000,00 mg/l")));

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(10);
    const struct {
        const char* caption;
        QWidget* field;
        const char* unit;
    } rows[] = {{"Temperatur", edTCS, "Grad C"},
                {"Luftdruck", edPa, "hPa"},
                {"Einblastiefe", edHE, "m"},
                {"Bezugstiefe", edHb, "%"}};
    int row = 0;
    for (const auto& r : rows) {
        auto* caption = new QLabel(QString::fromUtf8(r.caption), this);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setBuddy(r.field);
        grid->addWidget(caption, row, 0);
        grid->addWidget(r.field, row, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(r.unit), this), row, 2);
        ++row;
    }
    // An 8-pixel empty row separates the entries from the result.
    grid->setRowMinimumHeight(row++, 8);
    grid->addWidget(lbCsDIN, row++, 0, 1, 3);
    // The result goes into "cs20" of the active document with one press.
    btTakeCs = new QPushButton(QStringLiteral("In cs20 übernehmen"), this);
    btTakeCs->setObjectName(QStringLiteral("btTakeCs"));
    btTakeCs->setToolTip(
        QStringLiteral("Den Sättigungswert in das Feld cs20 des aktiven Dokuments übernehmen"));
    // Without auto-default, pressing Return in an entry does not trigger this button and transfer
    // the value by accident.
    btTakeCs->setAutoDefault(false);
    grid->addWidget(btTakeCs, row, 0, 1, 3, Qt::AlignRight);
    connect(btTakeCs, &QPushButton::clicked, this, [this] {
        // The value is emitted before accept(), so receivers get it while the dialog is still
        // open.
        emit takeCs(Cs());
        accept();
    });
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(edTCS, &QDoubleSpinBox::valueChanged, this, &TCsDialog::AnyChange);
    connect(edPa, &QDoubleSpinBox::valueChanged, this, &TCsDialog::AnyChange);
    connect(edHE, &QDoubleSpinBox::valueChanged, this, &TCsDialog::AnyChange);
    connect(edHb, &QSpinBox::valueChanged, this, &TCsDialog::AnyChange);

    // This runs after the connections, so setting the defaults already updates the label.
    FormCreate();
}

void TCsDialog::FormCreate() {
    edTCS->setValue(20.0);
    edPa->setValue(1013.0);
    edHb->setValue(35);
    // An explicit update is still needed: edHE keeps its initial 0 and emits nothing, and a
    // default equal to the current value emits no signal either.
    AnyChange();
}

double TCsDialog::Cs() const {
    const double cs = SaturationCsPT(edTCS->value(), edPa->value(), edHE->value(), edHb->value());
    // Rounding through text makes the transferred value match the label: a computed 9.0917 is
    // shown as "9,09" and handed over as 9.09.
    return QString::number(cs, 'f', 2).toDouble();
}

void TCsDialog::AnyChange() {
    const double cs = SaturationCsPT(edTCS->value(), edPa->value(), edHE->value(), edHb->value());
    QLocale numbers = locale();
    // No group separator, so a value of a thousand or more stays within the width reserved above.
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    // "%6.2f": two decimals, right-aligned in six places.
    const QString value = numbers.toString(cs, 'f', 2).rightJustified(6, u' ');
    lbCsDIN->setText(QStringLiteral("cs p,t = %1 mg/l").arg(value));
}
