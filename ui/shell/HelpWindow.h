#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

// The manual beside the program; its topics are anchors named after the help context numbers.
extern const char* const kManualFileName;

// The window of the program's manual, an HTML file beside the program whose topics are anchors
// named after the help context numbers of the controls (<a name="1005">).
class HelpWindow : public QWidget {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows the manual at the topic of a help context number, or at its beginning for 0.
    // False when the manual file does not exist.
    bool showTopic(const QString& manualFile, int helpContext);

    // The help context of a control, or of the nearest enclosing one in its window that has one;
    // 0 when none has.
    static int HelpContextOf(const QWidget* control);

    QTextBrowser* Browser;

  private:
    QUrl FManual;  // the manual at its beginning
};
