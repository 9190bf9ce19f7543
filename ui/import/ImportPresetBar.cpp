/*
 * A form row for named import presets, built on ImportPresetStore. Every command reads the trimmed
 * text of the editable name field. Loading hands the stored settings to the ImportSettingsPanel
 * through setSettings and then emits presetLoaded. Saving and deleting write through the store and
 * then rebuild the list with FillNames, so the list shows the store as it now stands. Each refusal
 * or failure shows a message through DialogService and returns false. A declined confirmation
 * returns false without a message.
 */
#include "ImportPresetBar.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "DialogService.h"
#include "ImportPresetStore.h"
#include "ImportSettingsPanel.h"
#include "UserSettings.h"

ImportPresetBar::ImportPresetBar(ImportSettingsPanel& panel, QWidget* parent)
    : QWidget(parent), panel_(panel) {
    setObjectName(QStringLiteral("ImportPresetBar"));
    cbPreset = new QComboBox(this);
    cbPreset->setObjectName(QStringLiteral("cbPreset"));
    // NoInsert keeps a typed name out of the list, so the list holds only names the store
    // returned.
    cbPreset->setEditable(true);
    cbPreset->setInsertPolicy(QComboBox::NoInsert);
    cbPreset->setMinimumContentsLength(16);
    cbPreset->lineEdit()->setPlaceholderText(QStringLiteral("Name der Vorlage"));
    cbPreset->setToolTip(QStringLiteral("Vorlage: gespeicherte Einstellungen für eine Art von Dateien"));
    btnPresetLoad = new QPushButton(QStringLiteral("Laden"), this);
    btnPresetLoad->setObjectName(QStringLiteral("btnPresetLoad"));
    btnPresetSave = new QPushButton(QStringLiteral("Speichern"), this);
    btnPresetSave->setObjectName(QStringLiteral("btnPresetSave"));
    btnPresetSave->setToolTip(QStringLiteral("Die Einstellungen unter dem eingegebenen Namen speichern"));
    btnPresetDelete = new QPushButton(QStringLiteral("Löschen"), this);
    btnPresetDelete->setObjectName(QStringLiteral("btnPresetDelete"));
    // None of the buttons may become the dialog's default button, so Enter in the name field does
    // not run Load, Save or Delete.
    for (QPushButton* b : {btnPresetLoad, btnPresetSave, btnPresetDelete})
        b->setAutoDefault(false);

    // The name above its commands, so that long names stay readable.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Vorlage"), this), 0, 0);
    // The field spans columns 1 to 3, with the three buttons beneath it in the same columns, each
    // stretched equally.
    grid->addWidget(cbPreset, 0, 1, 1, 3);
    grid->addWidget(btnPresetLoad, 1, 1);
    grid->addWidget(btnPresetSave, 1, 2);
    grid->addWidget(btnPresetDelete, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);

    FillNames(QString());
    connect(btnPresetLoad, &QPushButton::clicked, this, &ImportPresetBar::LoadPreset);
    connect(btnPresetSave, &QPushButton::clicked, this, &ImportPresetBar::SavePreset);
    connect(btnPresetDelete, &QPushButton::clicked, this, &ImportPresetBar::DeletePreset);
    // Picking a preset from the list loads it; a new name typed for saving loads nothing.
    connect(cbPreset, &QComboBox::textActivated, this, [this](const QString& name) {
        // The Load check makes an unknown name do nothing here, where LoadPreset would show its
        // "gibt es nicht" error.
        if (ImportPresetStore::Load(name)) LoadPreset();
    });
}

void ImportPresetBar::FillNames(const QString& current) {
    // The rebuild emits no index or text signals while the items are replaced.
    const QSignalBlocker block(cbPreset);
    cbPreset->clear();
    cbPreset->addItems(ImportPresetStore::Names());
    // Index -1 selects no item, so the field then shows exactly `current`. After saving "Labor" it
    // shows "Labor"; after deleting it is empty.
    cbPreset->setCurrentIndex(-1);
    cbPreset->setEditText(current);
}

QString ImportPresetBar::ChosenName() const {
    // Spaces are ignored, so "  Labor " names "Labor"; the store trims the same way.
    return cbPreset->currentText().trimmed();
}

bool ImportPresetBar::LoadPreset() {
    const QString name = ChosenName();
    if (name.isEmpty()) {
        DialogService::instance().error(this, QStringLiteral("Bitte eine Vorlage wählen."));
        return false;
    }
    const std::optional<ImportSettings> settings = ImportPresetStore::Load(name);
    if (!settings) {
        DialogService::instance().error(this, QStringLiteral("Die Vorlage \"%1\" gibt es nicht.").arg(name));
        return false;
    }
    panel_.setSettings(*settings);
    emit presetLoaded();
    return true;
}

bool ImportPresetBar::SavePreset() {
    const QString name = ChosenName();
    DialogService& dialogs = DialogService::instance();
    if (name.isEmpty()) {
        dialogs.error(this, QStringLiteral("Bitte einen Namen für die Vorlage eingeben."));
        return false;
    }
    // This check comes before the overwrite question, so the user is never asked to overwrite a
    // built-in preset.
    if (ImportPresetStore::IsBuiltIn(name)) {
        dialogs.error(this, QStringLiteral("Die mitgelieferte Vorlage \"%1\" kann nicht geändert werden; "
                                           "bitte einen anderen Namen wählen.")
                                .arg(name));
        return false;
    }
    // Built-in names are already refused here, so this existing name is a user preset. Declining
    // replaces nothing and shows no message.
    if (ImportPresetStore::Load(name) &&
        !dialogs.confirm(this, QStringLiteral("Die Vorlage \"%1\" gibt es schon. Überschreiben?").arg(name)))
        return false;
    if (!ImportPresetStore::Save(name, panel_.settings())) {
        // When problem() is empty the message is the single sentence; otherwise the reason follows
        // on a new line.
        const QString why = UserSettings::problem();
        dialogs.error(this, QStringLiteral("Die Vorlage \"%1\" lässt sich nicht speichern.").arg(name) +
                                (why.isEmpty() ? QString() : QLatin1Char('\n') + why));
        return false;
    }
    FillNames(name);
    return true;
}

bool ImportPresetBar::DeletePreset() {
    const QString name = ChosenName();
    DialogService& dialogs = DialogService::instance();
    if (name.isEmpty()) {
        dialogs.error(this, QStringLiteral("Bitte eine Vorlage wählen."));
        return false;
    }
    if (ImportPresetStore::IsBuiltIn(name)) {
        dialogs.error(
            this, QStringLiteral("Die mitgelieferte Vorlage \"%1\" kann nicht gelöscht werden.").arg(name));
        return false;
    }
    // A name that is not built-in can only be found among the user's presets.
    if (!ImportPresetStore::Load(name)) {
        dialogs.error(this, QStringLiteral("Die Vorlage \"%1\" gibt es nicht.").arg(name));
        return false;
    }
    if (!dialogs.confirm(this, QStringLiteral("Die Vorlage \"%1\" löschen?").arg(name))) return false;
    ImportPresetStore::Remove(name);
    FillNames(QString());
    return true;
}
