/*
 * Builds the report commands from the table of ReportKinds(): for each report, in table order, one
 * print and then one preview action, each added to its menu and recorded in commands_. A triggered
 * action asks the active-document function for the current document only at that moment and hands
 * the report to its PrintReport. action() looks a command up by kind and mode, and UpdateActions()
 * uses the same list to enable commands and move the Print key.
 */
#include "ReportMenus.h"

#include <QAction>
#include <QMenu>
#include <optional>

#include "AppIcons.h"
#include "DocumentWindow.h"

namespace {

// The pictures of the report commands; the test's reports have none.
std::optional<AppIconKind> ReportIcon(ReportKind kind, bool preview) {
    // Only the chart and table reports have pictures, one for printing and one for previewing;
    // Test and AsceTest fall through to nullopt, so their actions stay without an icon.
    switch (kind) {
        case ReportKind::Chart:
            return preview ? AppIconKind::PreviewGraph : AppIconKind::PrintGraph;
        case ReportKind::Table:
            return preview ? AppIconKind::PreviewList : AppIconKind::PrintList;
        case ReportKind::Test:
        case ReportKind::AsceTest:
            break;
    }
    return std::nullopt;
}

}  // namespace

ReportMenus::ReportMenus(QMenu& print, QMenu& preview, ActiveDocument activeDocument, QObject* parent)
    : QObject(parent) {
    for (const ReportKindInfo& info : ReportKinds()) {
        for (const bool previewing : {false, true}) {
            const QString title = QString::fromUtf8(info.title);
            // "&Grafik..." under "Drucken", "Grafik..." under "Druckvorschau".
            auto* action = new QAction((previewing ? title : u'&' + title) + QStringLiteral("..."), parent);
            // The object name is "FilePrint" or "FilePreview" followed by the table's command
            // name, so every report gets two distinct names.
            action->setObjectName((previewing ? QStringLiteral("FilePreview") : QStringLiteral("FilePrint")) +
                                  QLatin1String(info.commandName));
            const QString tip = QString::fromUtf8(previewing ? info.previewTip : info.printTip);
            if (!tip.isEmpty()) action->setStatusTip(tip);
            action->setProperty("category", QStringLiteral("Datei"));
            if (const std::optional<AppIconKind> icon = ReportIcon(info.kind, previewing))
                action->setIcon(AppIcon(*icon));
            // The lambda holds the lookup function, not a window, so a trigger reaches whichever
            // document is active then; with none active it does nothing.
            connect(action, &QAction::triggered, this, [activeDocument, kind = info.kind, previewing] {
                if (DocumentWindow* document = activeDocument()) document->PrintReport(kind, previewing);
            });
            (previewing ? preview : print).addAction(action);
            commands_.push_back({info.kind, previewing, action});
        }
    }
}

// Linear search over the recorded commands; nullptr for a kind that is not in the table.
QAction* ReportMenus::action(ReportKind kind, bool preview) const {
    for (const Command& command : commands_)
        if (command.kind == kind && command.preview == preview) return command.action;
    return nullptr;
}

void ReportMenus::UpdateActions(const DocumentWindow* active) {
    // Strg+P prints the first report that the active document offers: the chart report of a
    // measurement, the test report of a test.
    bool printKeyGiven = false;
    // Every command is enabled only while a document exists and offers its kind. Preview commands
    // never get the key. Example: a test offers Test but not Chart, so Chart's print loses the key
    // and Test's print takes it.
    for (const Command& command : commands_) {
        const bool offered = active && active->OffersReport(command.kind);
        command.action->setEnabled(offered);
        if (command.preview) continue;
        // Once printKeyGiven is true it stays so, and at most one print command holds the key.
        // Every other command gets an empty sequence, which clears a key left over from the
        // previous document.
        const bool takesKey = offered && !printKeyGiven;
        command.action->setShortcut(takesKey ? QKeySequence(QKeySequence::Print) : QKeySequence());
        printKeyGiven = printKeyGiven || takesKey;
    }
}
