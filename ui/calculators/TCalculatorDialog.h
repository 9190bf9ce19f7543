#pragma once

#include <QDialog>

#include "CalculatorEngine.h"

class QLineEdit;

// A pocket calculator for side calculations; its result is not used by the program.
class TCalculatorDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TCalculatorDialog(QWidget* parent = nullptr);

    QLineEdit* Display;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void press(const QString& key);

    CalculatorEngine FEngine;
};
