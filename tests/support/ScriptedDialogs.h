#pragma once

#include <QList>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <optional>

#include "DialogService.h"

// A dialog service for tests: installs itself while it lives, records every box and file
// dialog, answers confirmations and questions from queues (then the default answers) and returns
// scripted file names, so that no test ever waits on a modal window.
class ScriptedDialogs : public DialogService {
  public:
    enum class Kind { Error, Confirm, Question, UnsavedChanges, Information, Offer, Choice };
    struct Message {
        Kind kind;
        QString text;
    };

    ScriptedDialogs() { DialogService::install(this); }
    ~ScriptedDialogs() override { DialogService::install(nullptr); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // What was shown, in order.
    QList<Message> messages;
    QList<FileDialogRequest> openRequests;
    QList<FileDialogRequest> saveRequests;

    // Answers to confirm(): taken from the front, then confirmDefault.
    QList<bool> confirmAnswers;
    bool confirmDefault = true;
    // Answers to ask() ("Ja" true, "Nein" false): taken from the front, then questionDefault,
    // "Nein" as in the real box.
    QList<bool> questionAnswers;
    bool questionDefault = false;
    // Answers to the question before a changed document closes: taken from the front, then
    // unsavedDefault ("Verwerfen", so that a test's closing windows go without saving).
    QList<UnsavedChangesChoice> unsavedAnswers;
    UnsavedChangesChoice unsavedDefault = UnsavedChangesChoice::Discard;
    // Answers to choose(), as indexes of its buttons: taken from the front, then its last button
    // (the default, as in the real box); the buttons of each question, in order (clear() keeps them).
    QList<int> choiceAnswers;
    QList<QStringList> choiceButtons;
    // Answers of the open and save dialogs: taken from the front, then nothing (cancelled).
    QList<QStringList> openAnswers;
    QStringList saveAnswers;
    // Answers of askText: taken from the front, then nothing (cancelled); its labels, in order.
    QList<std::optional<QString>> textAnswers;
    QStringList textRequests;
    // Answers of offer(): taken from the front, then offerDefault ("Abbrechen", as in the real
    // box); the actions offered, in order.
    QList<bool> offerAnswers;
    bool offerDefault = false;
    QStringList offeredActions;
    // Answers of the print dialog: taken from the front, then printDefault (print); the page
    // counts it was shown with, in order.
    QList<bool> printAnswers;
    bool printDefault = true;
    QList<int> printDialogs;
    QString printToFile;  // the print dialog chooses printing into this file

    void error(QWidget*, const QString& text) override { messages.append({Kind::Error, text}); }
    bool confirm(QWidget*, const QString& text) override {
        messages.append({Kind::Confirm, text});
        return confirmAnswers.isEmpty() ? confirmDefault : confirmAnswers.takeFirst();
    }
    bool ask(QWidget*, const QString& text) override {
        messages.append({Kind::Question, text});
        return questionAnswers.isEmpty() ? questionDefault : questionAnswers.takeFirst();
    }
    UnsavedChangesChoice askUnsavedChanges(QWidget*, const QString& text) override {
        messages.append({Kind::UnsavedChanges, text});
        return unsavedAnswers.isEmpty() ? unsavedDefault : unsavedAnswers.takeFirst();
    }
    int choose(QWidget*, const QString& text, const QStringList& buttons) override {
        messages.append({Kind::Choice, text});
        choiceButtons.append(buttons);
        return choiceAnswers.isEmpty() ? static_cast<int>(buttons.size()) - 1 : choiceAnswers.takeFirst();
    }
    void information(QWidget*, const QString& text) override { messages.append({Kind::Information, text}); }
    QStringList openFileNames(QWidget*, const FileDialogRequest& request) override {
        openRequests.append(request);
        return openAnswers.isEmpty() ? QStringList() : openAnswers.takeFirst();
    }
    QString chooseSaveFileName(QWidget*, const FileDialogRequest& request) override {
        saveRequests.append(request);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }

    std::optional<QString> askText(QWidget*, const QString&, const QString& label) override {
        textRequests.append(label);
        return textAnswers.isEmpty() ? std::nullopt : textAnswers.takeFirst();
    }

    bool offer(QWidget*, const QString& text, const QString& action) override {
        messages.append({Kind::Offer, text});
        offeredActions.append(action);
        return offerAnswers.isEmpty() ? offerDefault : offerAnswers.takeFirst();
    }
    bool choosePrinter(QWidget*, QPrinter& printer, int pageCount) override {
        printDialogs.append(pageCount);
        if (!printToFile.isEmpty()) printer.setOutputFileName(printToFile);
        return printAnswers.isEmpty() ? printDefault : printAnswers.takeFirst();
    }

    // The texts of the messages of one kind, in order.
    QStringList texts(Kind kind) const {
        QStringList result;
        for (const Message& m : messages)
            if (m.kind == kind) result.append(m.text);
        return result;
    }
    QStringList errors() const { return texts(Kind::Error); }
    QStringList confirmations() const { return texts(Kind::Confirm); }
    QStringList questions() const { return texts(Kind::Question); }
    QStringList unsavedQuestions() const { return texts(Kind::UnsavedChanges); }
    QStringList offers() const { return texts(Kind::Offer); }
    QStringList choices() const { return texts(Kind::Choice); }
    void clear() {
        messages.clear(), openRequests.clear(), saveRequests.clear(), textRequests.clear();
        offeredActions.clear(), printDialogs.clear();
    }
};
