#pragma once

#include <QObject>
#include <functional>
#include <vector>

#include "ReportKinds.h"

class DocumentWindow;
class QAction;
class QMenu;

// The report commands under "Drucken" and "Druckvorschau", one of each for every report of the
// table of reports, in its order. Each hands the active document's report to the document
// (PrintReport), and is enabled while the active document offers that report. Strg+P prints the
// active document's first report.
class ReportMenus : public QObject {
    Q_OBJECT
  public:
    using ActiveDocument = std::function<DocumentWindow*()>;
    ReportMenus(QMenu& print, QMenu& preview, ActiveDocument activeDocument, QObject* parent);

    // The command that prints (or previews) the report `kind`.
    QAction* action(ReportKind kind, bool preview) const;

    // Enables the commands for the active document (none: all disabled) and gives Strg+P to the
    // first report it offers.
    void UpdateActions(const DocumentWindow* active);

  private:
    struct Command {
        ReportKind kind;
        bool preview;
        QAction* action;
    };
    std::vector<Command> commands_;
};
