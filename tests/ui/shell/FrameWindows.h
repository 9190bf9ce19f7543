#pragma once

#include <QList>

#include "AerationTestWindow.h"
#include "TMDIChild.h"
#include "TMainForm.h"

// The frame's document windows by their kind, for tests that look into a window.

// The active window if it shows a measurement, else nullptr.
inline TMDIChild* ActiveMDIChild(const TMainForm& form) {
    return qobject_cast<TMDIChild*>(form.ActiveDocument());
}

// The windows of measurements, in the order they were opened.
inline QList<TMDIChild*> MDIChildren(const TMainForm& form) {
    QList<TMDIChild*> children;
    for (DocumentWindow* document : form.Documents())
        if (auto* child = qobject_cast<TMDIChild*>(document)) children.append(child);
    return children;
}

// The active window if it shows a test of several probes, else nullptr.
inline AerationTestWindow* ActiveTestWindow(const TMainForm& form) {
    return qobject_cast<AerationTestWindow*>(form.ActiveDocument());
}
