#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: program name, version and what the program is for.
class TAboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* ProgramIcon;
    QLabel* lbAppName;
    QLabel* lbVersion;
    QLabel* lbDescr;
    QPushButton* OKButton;
};
