/*
 * Turns the answer to the unsaved-changes box into whether the window may close; only "Speichern"
 * runs `save`, and its result decides.
 */
#include "CloseQuestion.h"

#include "DialogService.h"

bool MayCloseChangedDocument(QWidget* window, const QString& documentName,
                             const std::function<bool()>& save) {
    switch (DialogService::instance().askUnsavedChanges(
        window, QStringLiteral("Die Daten von %1 wurden verändert.").arg(documentName))) {
        case UnsavedChangesChoice::Save:
            return save();
        case UnsavedChangesChoice::Discard:
            return true;
        case UnsavedChangesChoice::Cancel:
            return false;
    }
    // Any value outside the three choices keeps the window open.
    return false;
}
