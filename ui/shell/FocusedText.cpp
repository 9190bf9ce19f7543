/*
 * Cuts or copies the selected text of whatever widget has the keyboard focus, finding the line
 * edit inside spin and combo boxes. With no focus widget, or a non-text one, every cast yields
 * nullptr and nothing happens.
 */
#include "FocusedText.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// The line edit behind a focused text field.
QLineEdit* LineEditOf(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit;
    // A spin box's editor is its child line edit; a combo box has one only when it is editable,
    // otherwise it yields nullptr.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) return spin->findChild<QLineEdit*>();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
    return nullptr;
}

}  // namespace

void CutFocusedText() {
    QWidget* focus = QApplication::focusWidget();
    if (QLineEdit* edit = LineEditOf(focus))
        edit->cut();
    else if (auto* text = qobject_cast<QTextEdit*>(focus))
        text->cut();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        plain->cut();
}

void CopyFocusedText() {
    QWidget* focus = QApplication::focusWidget();
    if (QLineEdit* edit = LineEditOf(focus))
        edit->copy();
    else if (auto* text = qobject_cast<QTextEdit*>(focus))
        text->copy();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        plain->copy();
}
