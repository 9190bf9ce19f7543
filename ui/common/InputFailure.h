#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Runs one step that takes in outside input: opening or importing a file, adding probes from
// files, a paste. An input that asks for more memory than there is (std::bad_alloc), or that
// fails in another way that throws a std::exception, ends that step alone: `failure` (what could
// not be done, naming the file) and the cause are shown in an error box in front of `parent`,
// and the program goes on with every window and its data as they were, so that no input can end
// it. The step changes a window only after its reading, so an abandoned step changes nothing.
// Returns whether the step ran to its end.
bool RunInputStep(QWidget* parent, const QString& failure, const std::function<void()>& step);

// "Die Datei "NAME" konnte nicht gelesen werden." for RunInputStep, or of several files "Die
// Dateien "A", "B" konnten …"; the names as the user reads them.
QString FileReadFailure(const QStringList& shownNames);

// "Die Zwischenablage konnte nicht eingefügt werden." for RunInputStep.
QString PasteFailure();
