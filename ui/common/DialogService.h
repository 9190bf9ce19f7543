#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QPrinter;
class QWidget;

// What a file dialog is asked for. The filter is Qt's form: "VYR-Dateien (*.vyr);;Alle Dateien (*)".
struct FileDialogRequest {
    QString title;
    QString directory;  // folder to start in
    QString fileName;   // name proposed in the name field (empty the first time)
    QString filter;
    QString defaultSuffix;  // appended when the user types a name without extension, e.g. "vyr"
    bool multiple = false;  // open dialog: several files may be chosen
};

// The answer to the question before a changed document closes.
enum class UnsavedChangesChoice { Save, Discard, Cancel };

// Every message box and file dialog of the program goes through this interface, so that tests
// can answer them without a modal window. The program installs the real dialogs at start-up;
// tests install a scripted one. The button that Enter presses in a box is always the one that
// loses nothing.
class DialogService {
  public:
    virtual ~DialogService() = default;

    // An error box: error symbol, one OK button.
    virtual void error(QWidget* parent, const QString& text) = 0;
    // A warning box with OK and Cancel, Cancel being the default button; true when the user
    // picked OK.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
    // A question box with "Ja" and "Nein", "Nein" being the default button; true for "Ja".
    virtual bool ask(QWidget* parent, const QString& text) = 0;
    // The question before a changed document closes, with "Speichern", "Verwerfen" and
    // "Abbrechen"; "Abbrechen" is the default button and the answer of Escape.
    virtual UnsavedChangesChoice askUnsavedChanges(QWidget* parent, const QString& text) = 0;
    // A question box with the given buttons, in order; the last one is the default button and the
    // answer of Escape. The index of the button picked.
    virtual int choose(QWidget* parent, const QString& text, const QStringList& buttons) = 0;
    // An information box with one OK button.
    virtual void information(QWidget* parent, const QString& text) = 0;
    // The open dialog; the chosen files in the dialog's order, empty when cancelled.
    virtual QStringList openFileNames(QWidget* parent, const FileDialogRequest& request) = 0;
    // The save dialog; the chosen name, empty when cancelled. A name of an existing file is taken
    // only when the user agrees to replace that file; "Nein" shows the dialog again.
    QString saveFileName(QWidget* parent, const FileDialogRequest& request);
    // A box that asks for one line of text, with OK and Cancel: the text (trimmed) when the user
    // picked OK, nothing when cancelled.
    virtual std::optional<QString> askText(QWidget* parent, const QString& title, const QString& label) = 0;
    // A box that says why something cannot be done and offers another way: a button named
    // `action` and "Abbrechen", the default button; true when the user picked the action.
    virtual bool offer(QWidget* parent, const QString& text, const QString& action) = 0;
    // The system's print dialog for the printer (printer, copies, page range of `pageCount`
    // pages), which it sets up as chosen; false when cancelled, and then nothing is to be printed.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer, int pageCount) = 0;

    // The service in use (the real dialogs unless another one was installed).
    static DialogService& instance();
    // Installs a service (not owned); nullptr restores the real dialogs.
    static void install(DialogService* service);

  protected:
    // The save dialog alone, which never asks about an existing file: the chosen name, empty
    // when cancelled.
    virtual QString chooseSaveFileName(QWidget* parent, const FileDialogRequest& request) = 0;
};
