#include "OptionalDateEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Earlier than any test: the date that stands for none.
const QDate kNoDate(1900, 1, 1);

}  // namespace

OptionalDateEdit::OptionalDateEdit(QWidget* parent) : QDateEdit(parent) {
    setMinimumDate(kNoDate);
    // A blank, as an empty special text would show the minimum date itself.
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    calendarWidget()->window()->installEventFilter(this);
}

void OptionalDateEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    if (!hasDate() && typed.size() == 1 && typed[0].isDigit()) {
        // The empty field takes no digits of its own: the date to edit is today's, day first.
        setDate(QDate::currentDate());
        setSelectedSection(QDateTimeEdit::DaySection);
    } else if (hasDate() && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
               lineEdit()->selectedText() == lineEdit()->text()) {
        clearDate();
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

bool OptionalDateEdit::eventFilter(QObject* watched, QEvent* event) {
    // The calendar shows the selected date's month; for no date, today's rather than the first
    // month of the minimum year.
    if (event->type() == QEvent::Show && !hasDate())
        calendarWidget()->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
    return QDateEdit::eventFilter(watched, event);
}
