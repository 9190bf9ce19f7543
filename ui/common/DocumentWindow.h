#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "EditCommands.h"
#include "ModifiedFlag.h"
#include "ReportInput.h"
#include "ReportKinds.h"

class QCloseEvent;
class QUndoStack;

// What the frame knows of a document window, whichever document it shows (a measurement of one
// probe or a test of several): its file and the name its first save proposes, its changes, saving
// and reading, the paste, the document's own menu, its reports and the question before it closes.
// The frame holds every document window by this interface alone.
class DocumentWindow : public QWidget {
    Q_OBJECT
  public:
    explicit DocumentWindow(QWidget* parent = nullptr);
    ~DocumentWindow() override;

    // Reads a file into the document and shows it; false (after one error box) when it cannot be
    // read, leaving the document as it was.
    virtual bool ReadFile(const QString& AFileid) = 0;
    // Saves the document under AFileid; false (after one error box) when it was not written,
    // leaving name and changes as they were.
    virtual bool WriteFile(const QString& AFileid) = 0;
    // Pastes the clipboard into the focused control.
    virtual void PasteAny() = 0;

    // Full name of the document's file; empty while it has none. Setting it sets the caption.
    QString FileId() const { return FFileId; }
    void setFileId(const QString& id);
    // The full name that the first save proposes while the document has no file: where its data
    // came from (an import's source); empty when it came from nowhere.
    QString ProposedFileName() const { return FProposedFileName; }
    void setProposedFileName(const QString& name) { FProposedFileName = name; }
    // What the question before closing calls the document: its file's name, else its caption.
    QString DocumentName() const;
    // The suffix of the document's files ("vyr", "vyrm"), which the save dialog proposes first.
    virtual QString FileSuffix() const = 0;

    bool InputModified() const { return FInputModified; }

    // What the frame's status bar shows of the document beside the hints; empty for nothing.
    virtual QString StatusNote() const { return {}; }

    // The document's own menu, merged into the frame's menu bar while the window is active; none
    // without one.
    QMenu* documentMenu() const { return FDocumentMenu; }
    void setDocumentMenu(QMenu* menu) { FDocumentMenu = menu; }

    // Saves the document as the frame's "Speichern" does (asking for a name when it has no file);
    // true when it was saved. "Speichern" in the question before closing runs it; without one,
    // a document with a file is written to it and one without is not saved.
    using SaveCommand = std::function<bool()>;
    void setSaveCommand(SaveCommand command) { FSaveCommand = std::move(command); }

    // Reports: the kinds of report this document makes, and the input of a report as the
    // document stands (its data and its evaluation; nothing of the window).
    virtual ReportDocument ReportedDocument() const = 0;
    bool OffersReport(ReportKind kind) const { return ReportKindInfoOf(kind).document == ReportedDocument(); }
    virtual ReportInput reportInput() = 0;
    // Makes a report of an input (preview or print); true when it was made. The frame installs the
    // application's report window; tests install their own. Without one a report makes nothing.
    using ReportRunner = std::function<bool(const ReportInput& input, ReportKind kind, bool preview)>;
    void setReportRunner(ReportRunner runner) { FReportRunner = std::move(runner); }
    // Hands the report input to the report runner. A preview that fails shows nothing; a print
    // that fails says so. A report reports its failures (a template that cannot be read, a chart
    // that cannot be drawn, a report already under way, no printer) as exceptions of the standard
    // library.
    void PrintReport(ReportKind kind, bool preview);

    // ---- Editing ----
    // The document's changes, to undo and redo; its clean state is the document as saved.
    QUndoStack* undoStack() const { return FUndoStack; }
    // Whether an edit command can act now on what has the focus (and, for "Ergebnis kopieren", on
    // the document), and running it. Undo and redo run the stack; cut, copy and delete of a text
    // field act on its text; a window adds its tables and results.
    virtual bool CanRunEdit(EditCommand command) const;
    virtual void RunEdit(EditCommand command);
    // The result as tab-separated lines "caption\tvalue\tunit" and the notes, as "Ergebnis
    // kopieren" puts it on the clipboard; empty without one.
    virtual QString ResultText() { return {}; }
    // A context menu with the edit commands, for a table or a panel of the window.
    void AddEditContextMenu(QWidget* widget);

  signals:
    // What the edit commands can do may have changed (a change of the document, of a selection).
    void editStateChanged();

  protected:
    // Asks before a changed document closes ("Speichern", "Verwerfen", "Abbrechen").
    void closeEvent(QCloseEvent* e) override;
    // Takes what is being typed into the document before it is saved, reported or closed.
    virtual void CommitPendingEdits() {}

    ModifiedFlag FInputModified{*this};  // changes that are not saved

    // Pushes a change that is made already (see DocumentChange).
    void PushChange(const QString& text, DocumentChange::Step undo, DocumentChange::Step redo,
                    int mergeKey = -1);
    // The document as it stands is the one saved, or read: the stack's clean state. `modified` for
    // a document that has changes already there (an import, a damaged file); with `forget` the
    // changes before are no longer offered to undo (a new document in the window).
    void MarkUnchanged(bool modified, bool forget);
    // Whether the document has changes: at the stack's clean state those it had there.
    bool ChangedSinceClean() const;

  private:
    QString FFileId;
    QString FProposedFileName;
    SaveCommand FSaveCommand;
    ReportRunner FReportRunner;
    QPointer<QMenu> FDocumentMenu;
    QUndoStack* FUndoStack = nullptr;
    bool FModifiedAtClean = false;
};
