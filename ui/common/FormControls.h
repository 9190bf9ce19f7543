#pragma once

#include <QString>
#include <Qt>

class QLabel;
class QSpinBox;
class QWidget;
class TEditFloat;

// The controls of the document windows, made alike: each carries its name as objectName.

// Sets a control's hint as the texts are written, "\r\n" between its lines: the tool tip shows the
// lines, the status bar one line. A help context above 0 is the topic of the manual for the control.
void SetHint(QWidget* w, const QString& hint, int helpContext = 0);

// What the frame's document windows share: deleted when closed, at least 750 × 550 pixels, and
// the bold 11-pixel font that their captions use.
void SetUpDocumentWindow(QWidget& window);

// A label showing plain text.
QLabel* NewLabel(const QString& name, const QString& text, QWidget* parent,
                 Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);

// A float entry field for a test value: right-aligned, −1 for an entry without a number, whose
// text is then not seen; it starts empty, holding −1.
TEditFloat* NewFloatField(const QString& name, QWidget* parent);

// A right-aligned integer spin field with its limits.
QSpinBox* NewSpinField(const QString& name, int min, int max, QWidget* parent);
