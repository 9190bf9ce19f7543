#pragma once

#include <QDate>
#include <QDateEdit>

// A date field with a drop-down calendar that may be empty: its minimum date stands for "no date"
// and shows a blank. Typing a digit into the empty field starts from today's date, Delete or
// Backspace with the whole text selected empties it, and the calendar of the empty field opens
// at today's month.
class OptionalDateEdit : public QDateEdit {
    Q_OBJECT
  public:
    explicit OptionalDateEdit(QWidget* parent = nullptr);

    bool hasDate() const { return date() != minimumDate(); }
    void clearDate() { setDate(minimumDate()); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
