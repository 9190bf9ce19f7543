#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QSpinBox;

// The oxygen saturation calculator: cs p,t in mg/l for a water temperature, an air pressure and a
// submergence, recomputed on every change of an entry.
class TCsDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TCsDialog(QWidget* parent = nullptr);

    QDoubleSpinBox* edTCS;  // water temperature, °C
    QDoubleSpinBox* edPa;   // air pressure, hPa
    QDoubleSpinBox* edHE;   // submergence, m
    QSpinBox* edHb;         // reference depth, % of the submergence
    QLabel* lbCsDIN;        // the result
    QPushButton* btTakeCs;  // "In cs20 übernehmen": the result into the active document

    // The result as shown, rounded to two decimals.
    double Cs() const;

  signals:
    // "In cs20 übernehmen" was pressed; the dialog closes after it.
    void takeCs(double cs);

  private:
    void FormCreate();
    void AnyChange();
};
