#pragma once

#include <QWidget>

class ImportSettingsPanel;
class QComboBox;
class QPushButton;

// The presets of the import dialog: a name field with the built-in and the user's presets, and
// the commands to load the named preset into the settings, to save the settings under the name
// and to delete the user's preset of that name.
class ImportPresetBar : public QWidget {
    Q_OBJECT
  public:
    ImportPresetBar(ImportSettingsPanel& panel, QWidget* parent = nullptr);

    QComboBox* nameField() const { return cbPreset; }

    // Loads the preset named in the name field; false (after a message) when there is none.
    bool LoadPreset();
    // Saves the settings under the name in the name field, asking before it replaces a preset.
    bool SavePreset();
    // Deletes the user's preset named in the name field, after asking.
    bool DeletePreset();

  signals:
    // A preset was loaded into the settings.
    void presetLoaded();

  private:
    void FillNames(const QString& current);
    QString ChosenName() const;

    ImportSettingsPanel& panel_;
    QComboBox* cbPreset;
    QPushButton* btnPresetLoad;
    QPushButton* btnPresetSave;
    QPushButton* btnPresetDelete;
};
