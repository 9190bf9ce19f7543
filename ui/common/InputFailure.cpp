/*
 * Runs an input step under a catch of std::exception, turns a thrown failure into one error box
 * saying what failed and why, and builds the failure texts handed to it; an exception not derived
 * from std::exception passes through.
 */
#include "InputFailure.h"

#include <exception>
#include <new>

#include "DialogService.h"

bool RunInputStep(QWidget* parent, const QString& failure, const std::function<void()>& step) {
    QString cause;
    // bad_alloc is caught before std::exception, from which it derives, or its memory message
    // would never show.
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        cause = QStringLiteral("Der Arbeitsspeicher reicht dafür nicht aus.");
    } catch (const std::exception&) {
        cause = QStringLiteral("Ein unerwarteter Fehler ist aufgetreten.");
    }
    // Out of the handler, so that the memory of the failed step is given back before the box.
    DialogService::instance().error(parent, failure + u'\n' + cause);
    return false;
}

QString FileReadFailure(const QStringList& shownNames) {
    const QString names = u'"' + shownNames.join(QStringLiteral("\", \"")) + u'"';
    return shownNames.size() == 1 ? QStringLiteral("Die Datei %1 konnte nicht gelesen werden.").arg(names)
                                  : QStringLiteral("Die Dateien %1 konnten nicht gelesen werden.").arg(names);
}

QString PasteFailure() {
    return QStringLiteral("Die Zwischenablage konnte nicht eingefügt werden.");
}
