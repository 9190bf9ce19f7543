// Presets of the import dialog: saved in the per-user settings, loaded into the fields, replaced
// and deleted only after a question, the built-in ones kept as they are.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSettings>

#include "ImportDialog.h"
#include "ImportPresetBar.h"
#include "ImportPresetStore.h"
#include "ImportSettingsPanel.h"
#include "ScriptedDialogs.h"

namespace {

// The text is semicolon-separated with decimal commas under one header line, so a dialog built
// from it imports successfully at once, as RoundTripThroughTheSettings asserts before loading
// anything.
ImportSource Clipboard() {
    return ClipboardImportSource(
        QStringLiteral("Zeit;O2;T\n0;0,40;20\n10;0,74;20\n20;1,06;20\n30;1,37;20\n40;1,67;20\n"));
}

// Every choice that a preset can hold.
ImportSettings EveryChoice() {
    ImportSettings s;
    s.encoding = TextEncoding::Windows1252;
    s.delimiter = '\t';
    s.decimal = ',';
    s.headerLine = 3;
    s.time = {"1", "Uhrzeit"};
    s.oxygen = {"4"};
    s.temperature = "-";
    s.sensor = "Sensor";
    s.timeFormat = TimeFormat{TimeKind::DateTime, DateOrder::MonthDayYear};
    s.interval = 2.5;
    return s;
}

class ImportPresets : public testing::Test {
  protected:
    void SetUp() override {
        // Each test starts with no saved user presets, so names and overwrite questions depend
        // only on what the test itself saves.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "KQ", "VYR").remove("ImportPresets");
    }
    // Clearing again afterwards leaves no test preset behind in the user's settings.
    void TearDown() override { SetUp(); }

    // Answers the preset bar's questions from confirmAnswers and records the questions, messages
    // and errors it shows.
    ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(ImportPresets, RoundTripThroughTheSettings) {
    {
        // The dialog lives only in this block, so the checks after it see what reached the store,
        // not what a dialog still holds.
        ImportDialog dialog(Clipboard());
        dialog.settingsPanel()->setSettings(EveryChoice());
        EXPECT_EQ(dialog.settingsPanel()->settings(), EveryChoice());
        dialog.presetBar()->nameField()->setEditText(QStringLiteral("Becken Nord"));
        EXPECT_TRUE(dialog.presetBar()->SavePreset());
        // A new name is saved without any question or message.
        EXPECT_TRUE(dialogs.messages.isEmpty());
    }
    EXPECT_TRUE(ImportPresetStore::Names().contains(QStringLiteral("Becken Nord")));
    // The built-in preset is listed with the user's; the other test writes it as "Speicher-DE", so
    // names are matched regardless of case.
    EXPECT_TRUE(ImportPresetStore::Names().contains(QStringLiteral("speicher-de")));

    // A new dialog loads it, whatever the case of the name, and imports with it.
    ImportDialog dialog(Clipboard());
    ASSERT_TRUE(dialog.importResult()->ok());
    dialog.presetBar()->nameField()->setEditText(QStringLiteral("becken nord"));
    EXPECT_TRUE(dialog.presetBar()->LoadPreset());
    EXPECT_EQ(dialog.settingsPanel()->settings(), EveryChoice());
    // Loading puts the settings in place without leaving a reparse waiting; waitForImport then
    // imports with them.
    EXPECT_FALSE(dialog.reparsePending());
    dialog.waitForImport();
    EXPECT_FALSE(dialog.importResult()->ok());  // the preset's columns are not those of this text
}

TEST_F(ImportPresets, ReplacingAndDeletingAsk) {
    ImportDialog dialog(Clipboard());
    ImportPresetBar& bar = *dialog.presetBar();
    ImportSettings semicolon;
    semicolon.delimiter = ';';
    ASSERT_TRUE(ImportPresetStore::Save(QStringLiteral("Labor"), semicolon));

    bar.nameField()->setEditText(QStringLiteral("Labor"));
    dialog.settingsPanel()->setSettings(EveryChoice());
    // Refusing the overwrite question leaves the stored preset as it was, which the next check
    // confirms.
    dialogs.confirmAnswers = {false};
    EXPECT_FALSE(bar.SavePreset());
    EXPECT_EQ(ImportPresetStore::Load(QStringLiteral("Labor")), semicolon);
    dialogs.confirmAnswers = {true};
    EXPECT_TRUE(bar.SavePreset());
    EXPECT_EQ(ImportPresetStore::Load(QStringLiteral("Labor")), EveryChoice());
    // The refused and the accepted attempt each asked the same question, so there are two entries.
    EXPECT_EQ(dialogs.confirmations(),
              QStringList(2, QStringLiteral("Die Vorlage \"Labor\" gibt es schon. Überschreiben?")));

    dialogs.confirmAnswers = {false};
    EXPECT_FALSE(bar.DeletePreset());
    dialogs.confirmAnswers = {true};
    EXPECT_TRUE(bar.DeletePreset());
    // After deletion Load yields nothing, tested as false.
    EXPECT_FALSE(ImportPresetStore::Load(QStringLiteral("Labor")));
    EXPECT_EQ(dialogs.confirmations().last(), QStringLiteral("Die Vorlage \"Labor\" löschen?"));

    // The built-in presets stay as they are; an unknown name loads nothing.
    dialogs.clear();
    // A built-in name can be neither overwritten nor deleted, and neither attempt asks a question;
    // only the error messages checked below appear.
    bar.nameField()->setEditText(QStringLiteral("Speicher-DE"));
    EXPECT_FALSE(bar.SavePreset());
    EXPECT_FALSE(bar.DeletePreset());
    bar.nameField()->setEditText(QStringLiteral("Labor"));
    // "Labor" was deleted above, so loading it is the third error.
    EXPECT_FALSE(bar.LoadPreset());
    EXPECT_EQ(
        dialogs.errors(),
        QStringList({QStringLiteral("Die mitgelieferte Vorlage \"Speicher-DE\" kann nicht geändert werden; "
                                    "bitte einen anderen Namen wählen."),
                     QStringLiteral("Die mitgelieferte Vorlage \"Speicher-DE\" kann nicht gelöscht werden."),
                     QStringLiteral("Die Vorlage \"Labor\" gibt es nicht.")}));
}
