/*
 * A button-grid dialog around CalculatorEngine. Each button in kKeys and each accepted keystroke
 * is turned into a one-character key code and passed to press(). press() calls the matching engine
 * method and then rewrites the read-only display. The buttons and the display take no focus, so
 * every key press reaches this dialog's keyPressEvent rather than a focused button.
 */
#include "TCalculatorDialog.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Button caption, key it stands for, grid row and column.
struct CalculatorKey {
    const char* caption;
    const char* key;
    int row;
    int column;
};

// Key codes 'C', 'E', 'B' and 'N' are commands that only press() understands. Rows are shifted
// down by one under the display, which fills row 0.
const CalculatorKey kKeys[] = {
    {"C", "C", 0, 0}, {"CE", "E", 0, 1}, {"←", "B", 0, 2}, {"÷", "/", 0, 3},  //
    {"7", "7", 1, 0}, {"8", "8", 1, 1},  {"9", "9", 1, 2}, {"×", "*", 1, 3},  //
    {"4", "4", 2, 0}, {"5", "5", 2, 1},  {"6", "6", 2, 2}, {"−", "-", 2, 3},  //
    {"1", "1", 3, 0}, {"2", "2", 3, 1},  {"3", "3", 3, 2}, {"+", "+", 3, 3},  //
    {"±", "N", 4, 0}, {"0", "0", 4, 1},  {",", ".", 4, 2}, {"=", "=", 4, 3},
};

}  // namespace

// The engine is built with the dialog's locale, so its display uses the same decimal separator as
// the button caption.
TCalculatorDialog::TCalculatorDialog(QWidget* parent) : QDialog(parent), FEngine(locale()) {
    setObjectName(QStringLiteral("JvCalculator"));
    setWindowTitle(QStringLiteral("Taschenrechner"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    Display = new QLineEdit(this);
    Display->setObjectName(QStringLiteral("Display"));
    Display->setReadOnly(true);
    Display->setAlignment(Qt::AlignRight);
    Display->setFocusPolicy(Qt::NoFocus);
    QFont displayFont = Display->font();
    displayFont.setPointSizeF(displayFont.pointSizeF() * 1.4);
    Display->setFont(displayFont);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Display, 0, 0, 1, 4);
    const QString decimalPoint = locale().decimalPoint();
    for (const CalculatorKey& k : kKeys) {
        QString caption = QString::fromUtf8(k.caption);
        // The "," button shows the locale's decimal point but still sends '.', which the engine
        // expects.
        if (caption == u',') caption = decimalPoint;
        auto* button = new QPushButton(caption, this);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(44, 32);
        const QString key = QString::fromLatin1(k.key);
        // The key code is copied into the lambda, so each button keeps its own code after the loop
        // ends.
        connect(button, &QPushButton::clicked, this, [this, key] { press(key); });
        grid->addWidget(button, k.row + 1, k.column);
    }
    grid->setSizeConstraint(QLayout::SetFixedSize);
    Display->setText(FEngine.display());
}

void TCalculatorDialog::press(const QString& key) {
    // Every caller passes a non-empty code, so at(0) is always in range.
    const QChar c = key.at(0);
    if (c.isDigit())
        FEngine.digit(c.digitValue());
    else if (c == u'.')
        FEngine.decimalPoint();
    else if (c == u'+' || c == u'-' || c == u'*' || c == u'/')
        FEngine.operation(c);
    else if (c == u'=')
        FEngine.equals();
    else if (c == u'N')
        FEngine.negate();
    else if (c == u'B')
        FEngine.backspace();
    else if (c == u'E')
        FEngine.clearEntry();
    else if (c == u'C')
        FEngine.clearAll();
    // The display is refreshed after every key, even one the engine ignores.
    Display->setText(FEngine.display());
}

void TCalculatorDialog::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    switch (event->key()) {
        // Return and Enter are taken here before QDialog's default handling can press a default
        // button or accept the dialog.
        case Qt::Key_Return:
        case Qt::Key_Enter:
            press(QStringLiteral("="));
            return;
        case Qt::Key_Backspace:
            press(QStringLiteral("B"));
            return;
        // Delete clears everything, which matches the "C" button.
        case Qt::Key_Delete:
            press(QStringLiteral("C"));
            return;
        default:
            break;
    }
    if (text.size() == 1) {
        const QChar c = text.at(0);
        // Typed digits and operators match their key codes directly. Typed letters are not passed
        // on, so they cannot trigger the command codes.
        if (c.isDigit() || QStringLiteral("+-*/=").contains(c)) {
            press(text);
            return;
        }
        // Both comma and point work as the decimal key, whatever the locale.
        if (c == u',' || c == u'.') {
            press(QStringLiteral("."));
            return;
        }
    }
    // Any other key, such as Escape, gets QDialog's handling.
    QDialog::keyPressEvent(event);
}
