// The frame holds every document window by the document-window interface alone: a window of a
// kind it was never told about is saved, pasted into, reported, noted and given its menu as the
// program's own windows are.
#include <gtest/gtest.h>

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <memory>

#include "DocumentWindow.h"
#include "ScratchShell.h"
#include "ScriptedDialogs.h"
#include "TMainForm.h"

namespace {

// A document of its own kind: it reports as a test of several probes does, saves under ".vyrm",
// and remembers what the frame asked of it.
class ProbeDocument : public DocumentWindow {
  public:
    ProbeDocument() {
        auto* menu = new QMenu(QStringLiteral("&Probe"), this);
        setDocumentMenu(menu);
        setWindowTitle(QStringLiteral("Probe[*]"));
    }
    bool ReadFile(const QString&) override { return false; }
    bool WriteFile(const QString& name) override {
        written.append(name);
        setFileId(name);
        return true;
    }
    void PasteAny() override { ++pastes; }
    QString FileSuffix() const override { return QStringLiteral("vyrm"); }
    QString StatusNote() const override { return QStringLiteral("Jeder 2. Wert"); }
    ReportDocument ReportedDocument() const override { return reported; }
    ReportInput reportInput() override { return {}; }

    ReportDocument reported = ReportDocument::Test;
    QStringList written;
    int pastes = 0;
};

QStringList menuTitles(QMenuBar* bar) {
    QStringList result;
    for (QAction* a : bar->actions())
        if (a->isVisible()) result.append(a->text());
    return result;
}

TEST(FrameDocumentTest, AWindowOfAnyKindIsServedByItsInterface) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ScriptedDialogs dialogs;
    TMainForm form(ScratchShellEnvironment(dir));
    form.show();
    auto* document = new ProbeDocument;
    form.AddDocumentWindow(document);

    // Its menu, its note in the status bar, the reports it offers and none other.
    EXPECT_EQ(menuTitles(form.menuBar()),
              QStringList({"&Datei", "&Bearbeiten", "&Fenster", "&Probe", "E&xtras", "&Hilfe"}));
    EXPECT_EQ(form.findChild<QLabel*>("SeriesNote")->text(), QStringLiteral("Jeder 2. Wert"));
    form.UpdateActions();
    EXPECT_TRUE(form.FilePrintTest->isEnabled());
    EXPECT_TRUE(form.FilePreviewTest->isEnabled());
    for (QAction* other :
         {form.FilePrintGraph, form.FilePrintList, form.FilePreviewGraph, form.FilePreviewList})
        EXPECT_FALSE(other->isEnabled()) << other->objectName().toStdString();
    std::vector<std::pair<ReportKind, bool>> reports;
    form.setReportRunner([&](const ReportInput&, ReportKind kind, bool preview) {
        reports.emplace_back(kind, preview);
        return true;
    });
    form.FilePreviewTest->trigger();
    form.FilePrintTest->trigger();
    QAction* asce = form.findChild<QAction*>(QStringLiteral("FilePrintAsce"));
    ASSERT_NE(asce, nullptr);
    EXPECT_TRUE(asce->isEnabled());
    asce->trigger();
    EXPECT_EQ(reports,
              (std::vector<std::pair<ReportKind, bool>>{
                  {ReportKind::Test, true}, {ReportKind::Test, false}, {ReportKind::AsceTest, false}}));

    form.EditPaste->trigger();
    EXPECT_EQ(document->pastes, 1);

    // The one save dialog, with the document's own suffix first; then its file without asking.
    const QString target = dir.filePath("docs/probe.vyrm");
    dialogs.saveAnswers = {target};
    form.FileSave->trigger();
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(dialogs.saveRequests[0].fileName, QStringLiteral("Probe.vyrm"));
    EXPECT_EQ(dialogs.saveRequests[0].filter,
              QStringLiteral("VYR-Versuche (*.vyrm);;VYR-Dateien (*.vyr);;Alle Dateien (*)"));
    EXPECT_EQ(dialogs.saveRequests[0].defaultSuffix, QStringLiteral("vyrm"));
    form.FileSave->trigger();
    EXPECT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(document->written, QStringList({target, target}));

    // Another window takes its menu and note away.
    form.FileNew->trigger();
    EXPECT_EQ(menuTitles(form.menuBar()).count(QStringLiteral("&Probe")), 0);
    EXPECT_EQ(form.findChild<QLabel*>("SeriesNote")->text(), QString());
}

// The report commands are the table of reports, in its order, by the names and captions they
// have always had.
TEST(FrameDocumentTest, ReportMenusFollowTheTableOfReports) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TMainForm form(ScratchShellEnvironment(dir));
    const auto entries = [](QMenu* menu) {
        QStringList result;
        for (QAction* a : menu->actions())
            result.append(a->objectName() + u' ' + a->text() + (a->icon().isNull() ? "" : " +icon"));
        return result;
    };
    EXPECT_EQ(entries(form.FilePrint),
              QStringList({"FilePrintGraph &Grafik... +icon", "FilePrintList &Liste... +icon",
                           "FilePrintTest &Versuch...", "FilePrintAsce &ASCE/EWRI 2-06..."}));
    EXPECT_EQ(entries(form.FilePreview),
              QStringList({"FilePreviewGraph Grafik... +icon", "FilePreviewList Liste... +icon",
                           "FilePreviewTest Versuch...", "FilePreviewAsce ASCE/EWRI 2-06..."}));
    EXPECT_EQ(form.FilePreviewTest->statusTip(),
              QStringLiteral("Den Bericht des Versuchs mit mehreren Sonden anzeigen"));
    EXPECT_TRUE(form.FilePreviewGraph->statusTip().isEmpty());
}

// Strg+P prints the report of the active document's kind: the test report of a test, the chart
// report of a measurement; no other print command holds the key meanwhile.
TEST(FrameDocumentTest, PrintKeyPrintsTheActiveDocumentsReport) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ScriptedDialogs dialogs;
    TMainForm form(ScratchShellEnvironment(dir));
    form.show();
    const auto holders = [&form] {
        QStringList names;
        for (QAction* a : form.FilePrint->actions())
            if (a->shortcut() == QKeySequence(QKeySequence::Print)) names.append(a->objectName());
        for (QAction* a : form.FilePreview->actions())
            if (!a->shortcut().isEmpty()) names.append(a->objectName());
        return names;
    };
    EXPECT_TRUE(holders().isEmpty());
    auto* test = new ProbeDocument;
    form.AddDocumentWindow(test);
    form.UpdateActions();
    EXPECT_EQ(holders(), QStringList{"FilePrintTest"});
    auto* measurement = new ProbeDocument;
    measurement->reported = ReportDocument::Measurement;
    form.AddDocumentWindow(measurement);
    form.UpdateActions();
    EXPECT_EQ(holders(), QStringList{"FilePrintGraph"});
}

}  // namespace
