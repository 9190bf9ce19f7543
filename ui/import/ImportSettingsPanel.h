#pragma once

#include <QStringList>
#include <QWidget>

#include "ImportSettings.h"
#include "Importer.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// The settings of an import as fields: encoding, delimiter, decimal separator, header line, the
// column of each role (time, date, dissolved oxygen, temperature, sensor), the date format and the
// interval for readings without times. Each field offers "automatisch", which shows what the
// detection chose, and the explicit choices, which override it.
class ImportSettingsPanel : public QWidget {
    Q_OBJECT
  public:
    explicit ImportSettingsPanel(QWidget* parent = nullptr);

    // The choices that override the detection.
    ImportSettings settings() const;
    // Shows a set of choices; every choice it leaves open shows "automatisch". Emits nothing.
    void setSettings(const ImportSettings& s);

    // Shows what the detection chose beside "automatisch" and offers the table's columns
    // (labels "N: header", in column order). Keeps the choices. Emits nothing.
    void showDetection(const ImportResult& result, const QStringList& columns);
    // Marks the interval field as needed (the readings have no times) or not.
    void showIntervalNeeded(bool needed);

  signals:
    // The user changed a field.
    void settingsChanged();

  private:
    QComboBox* NewCombo(const QString& name);
    void FillColumnChoices(QComboBox* box, const QStringList& columns, bool offersNone);

    QComboBox* cbEncoding;
    QComboBox* cbDelimiter;
    QComboBox* cbDecimal;
    QSpinBox* edHeaderLine;
    QComboBox* cbTimeColumn;
    QComboBox* cbDateColumn;
    QComboBox* cbOxygenColumn;
    QComboBox* cbTemperatureColumn;
    QComboBox* cbSensorColumn;
    QComboBox* cbTimeFormat;
    QLineEdit* edInterval;
    QLabel* lbIntervalNeeded;
};
