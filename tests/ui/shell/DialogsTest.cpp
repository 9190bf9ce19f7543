// The about box, Qt's German texts and the real boxes and save dialog of the dialog service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "DialogService.h"
#include "Startup.h"
#include "TAboutBox.h"

namespace {

// Answers the modal windows that appear from now on, one step each, in order.
void AnswerModalWindows(QList<std::function<void(QWidget*)>> steps) {
    // The timer is parented to the application, so it outlives this function; its 10 ms polling
    // runs inside the modal window's own event loop while the caller is blocked in the call that
    // opened it.
    auto* timer = new QTimer(QCoreApplication::instance());
    // The steps and the last answered window are held by shared pointers so that the copies
    // captured by the lambda keep them alive.
    auto remaining = std::make_shared<QList<std::function<void(QWidget*)>>>(std::move(steps));
    auto answered = std::make_shared<QPointer<QWidget>>();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, remaining, answered] {
        QWidget* modal = QApplication::activeModalWidget();
        // Each modal window is answered once: a window that is still closing after its step is
        // skipped, and the QPointer becomes null once that window is deleted.
        if (!modal || modal == answered->data() || remaining->isEmpty()) return;
        *answered = modal;
        const std::function<void(QWidget*)> step = remaining->takeFirst();
        // The timer is removed with deleteLater after the last step is taken, so it is not
        // destroyed inside its own timeout handler.
        if (remaining->isEmpty()) timer->deleteLater();
        step(modal);
    });
    timer->start(10);
}

// The texts of a message box's buttons (sorted) and that of its default button.
struct BoxButtons {
    QStringList texts;
    QString defaultText;
};
// A window that is not a message box yields empty lists; sorting makes the button texts comparable
// whatever order the platform lays them out in.
BoxButtons ButtonsOf(QWidget* modal) {
    BoxButtons result;
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) return result;
    for (QAbstractButton* button : box->buttons())
        result.texts.append(button->text());
    result.texts.sort();
    if (box->defaultButton()) result.defaultText = box->defaultButton()->text();
    return result;
}

}  // namespace

TEST(AboutBoxTest, ShowsDescriptionAndClosesWithOk) {
    TAboutBox box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(box.lbDescr->text(),
              QStringLiteral("Auswertung von Sauerstoff-\neintragsmessungen nach\n"
                             "DWA Merkblatt M 209,\nDIN EN 12255-15 und\nASCE Standard"));
    EXPECT_TRUE(box.lbDescr->font().bold());
    EXPECT_EQ(box.OKButton->text(), QStringLiteral("OK"));
    box.show();
    // Clicking OK hides the box and accepts it.
    QTest::mouseClick(box.OKButton, Qt::LeftButton);
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(StartupTest, StandardButtonsSpeakGerman) {
    // Standard button texts are only German once this translation is installed on the application.
    ASSERT_TRUE(InstallGermanTranslation(*QCoreApplication::instance()));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
}

// The real boxes: Enter presses the button that loses nothing, as the close and quit questions,
// the warning before saving over a thinned file and the question before replacing a file need.
TEST(DialogServiceTest, EnterPressesTheButtonThatLosesNothing) {
    DialogService& dialogs = DialogService::instance();
    BoxButtons seen;
    // The buttons are recorded before Return is pressed, because the box is gone afterwards.
    const auto pressEnter = [&seen](QWidget* modal) {
        seen = ButtonsOf(modal);
        QTest::keyClick(modal, Qt::Key_Return);
    };

    // Each call arms a timer before the blocking call; confirm returns false because Return hits
    // the default "Abbrechen".
    AnswerModalWindows({pressEnter});
    EXPECT_FALSE(
        dialogs.confirm(nullptr, QStringLiteral("Mit \"OK\" wird die vorhandene Datei überschrieben!")));
    EXPECT_EQ(seen.texts, QStringList({"Abbrechen", "OK"}));
    EXPECT_EQ(seen.defaultText, QStringLiteral("Abbrechen"));

    AnswerModalWindows({pressEnter});
    // For the yes/no question, Return hits "Nein", so ask returns false.
    EXPECT_FALSE(dialogs.ask(nullptr, QStringLiteral("Soll sie ersetzt werden?")));
    EXPECT_EQ(seen.texts, QStringList({"Ja", "Nein"}));
    EXPECT_EQ(seen.defaultText, QStringLiteral("Nein"));

    AnswerModalWindows({pressEnter});
    // Return on the three-button question chooses Cancel.
    EXPECT_EQ(
        dialogs.askUnsavedChanges(nullptr, QStringLiteral("Die Daten von becken1.vyr wurden verändert.")),
        UnsavedChangesChoice::Cancel);
    EXPECT_EQ(seen.texts, QStringList({"Abbrechen", "Speichern", "Verwerfen"}));
    EXPECT_EQ(seen.defaultText, QStringLiteral("Abbrechen"));
}

// A box shows its text as written: a probe named "<171262512034" or "A & B" is no markup.
TEST(DialogServiceTest, BoxesShowTheirTextAsWritten) {
    DialogService& dialogs = DialogService::instance();
    // The text mixes "<", "&" and a tag; with plain text format none of them is read as markup.
    const QString text = QStringLiteral("Sonde <171262512034 & <b>x</b> ohne Ergebnis !");
    QList<Qt::TextFormat> formats;
    const auto look = [&formats](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        formats.append(box->textFormat());
        // Escape closes each kind of box; the boxes' results are not checked here.
        QTest::keyClick(box, Qt::Key_Escape);
    };
    AnswerModalWindows({look});
    dialogs.error(nullptr, text);
    AnswerModalWindows({look});
    dialogs.confirm(nullptr, text);
    AnswerModalWindows({look});
    dialogs.ask(nullptr, text);
    AnswerModalWindows({look});
    dialogs.askUnsavedChanges(nullptr, text);
    AnswerModalWindows({look});
    dialogs.information(nullptr, text);
    // Five calls give five recorded formats, every one of them plain text.
    EXPECT_EQ(formats, QList<Qt::TextFormat>(5, Qt::PlainText));
}

// The real save dialog asks once, in German, before it takes the name of an existing file; "Nein"
// (Enter) brings the dialog back.
TEST(DialogServiceTest, SaveDialogAsksBeforeReplacingAFile) {
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("becken1.vyr"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An empty file is enough, since only its existence makes the dialog ask.
    file.close();
    FileDialogRequest request;
    request.title = QStringLiteral("Daten speichern");
    request.directory = dir.path();
    request.fileName = QStringLiteral("becken1.vyr");
    request.filter = QStringLiteral("VYR-Dateien (*.vyr)");
    request.defaultSuffix = QStringLiteral("vyr");

    QString question;
    QString shownAgain;
    const auto choose = [](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // The dialog accepts the name it proposes, which is the existing file's name.
        static_cast<QDialog*>(dialog)->accept();  // the proposed name
    };
    // The step records the box text, then clicks Yes to replace or presses Return for the default
    // answer.
    const auto answer = [&question](bool replace) {
        return [&question, replace](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            question = box->text();
            if (replace)
                box->button(QMessageBox::Yes)->click();
            else
                QTest::keyClick(box, Qt::Key_Return);
        };
    };
    // The steps are: accept the name, refuse the replacement, then record what the reopened dialog
    // selects and reject it, so saveFileName returns an empty string.
    AnswerModalWindows({choose, answer(false), [&shownAgain](QWidget* modal) {
                            auto* dialog = qobject_cast<QFileDialog*>(modal);
                            ASSERT_NE(dialog, nullptr);
                            shownAgain = dialog->selectedFiles().value(0);
                            dialog->reject();
                        }});
    EXPECT_EQ(DialogService::instance().saveFileName(nullptr, request), QString());
    EXPECT_EQ(question,
              QStringLiteral("Die Datei \"becken1.vyr\" ist bereits vorhanden.\nSoll sie ersetzt werden?"));
    // The reopened dialog still has the existing file selected.
    EXPECT_EQ(shownAgain, existing);

    question.clear();
    // Accepting the name and answering Yes returns the existing path.
    AnswerModalWindows({choose, answer(true)});
    EXPECT_EQ(DialogService::instance().saveFileName(nullptr, request), existing);
    EXPECT_FALSE(question.isEmpty());
}
