/*
 * Makes the document windows' labels, fields and spin boxes alike, each named by its objectName,
 * sets control hints, and gives a window the shared size, font and close behaviour.
 */
#include "FormControls.h"

#include <QFont>
#include <QLabel>
#include <QSpinBox>
#include <QVariant>

#include "TEditFloat.h"

void SetHint(QWidget* w, const QString& hint, int helpContext) {
    // A hint "A\r\nB" gives the tool tip "A" and "B" on two lines and the status tip "A B", since
    // simplified turns the line break into a space; a help context of 0 sets no property.
    QString lines = hint;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    w->setToolTip(lines);
    w->setStatusTip(lines.simplified());
    if (helpContext) w->setProperty("helpContext", helpContext);
}

QLabel* NewLabel(const QString& name, const QString& text, QWidget* parent, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(align);
    // Plain text, so that a value containing "<" is never read as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

TEditFloat* NewFloatField(const QString& name, QWidget* parent) {
    auto* field = new TEditFloat(parent);
    field->setObjectName(name);
    field->setHideMissing(true);
    field->setValueMissing(-1);
    // Untouched, the field holds the missing value: a test value that was never entered is not given.
    field->setValue(-1);
    field->setMinimumWidth(48);
    field->setMaximumWidth(72);
    return field;
}

QSpinBox* NewSpinField(const QString& name, int min, int max, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(min, max);
    spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return spin;
}

void SetUpDocumentWindow(QWidget& window) {
    window.setAttribute(Qt::WA_DeleteOnClose);
    window.setMinimumSize(750, 550);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(11);
    f.setBold(true);
    window.setFont(f);
}
