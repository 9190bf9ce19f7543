#pragma once

#include <QString>
#include <functional>

class QWidget;

// The question before a changed document closes: "Die Daten von NAME wurden verändert." with
// "Speichern", "Verwerfen" and "Abbrechen". true when the window may close: after "Verwerfen", or
// after "Speichern" when `save` succeeded; a save that fails or is cancelled keeps the window with
// its changes.
bool MayCloseChangedDocument(QWidget* window, const QString& documentName, const std::function<bool()>& save);
