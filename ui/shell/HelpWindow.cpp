/*
 * Shows the local HTML manual in a top-level window with buttons for contents, back and forward.
 * showTopic loads the file, remembers its start for "Inhalt" and jumps to the anchor of a help
 * context number. HelpContextOf finds that number by walking from a control up to its window.
 */
#include "HelpWindow.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QVariant>

const char* const kManualFileName = "VYRW.html";

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("VYR - Online-Handbuch"));
    // Closing the frame quits the program even while the manual is still open.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(760, 620);

    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("Browser"));
    Browser->setOpenExternalLinks(true);

    auto* contents = new QPushButton(QStringLiteral("Inhalt"), this);
    auto* back = new QPushButton(QStringLiteral("Zurück"), this);
    auto* forward = new QPushButton(QStringLiteral("Vor"), this);
    // Back and forward start disabled and follow the browser's history signals from then on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] {
        // Before the first successful showTopic there is no manual, and "Inhalt" does nothing.
        if (!FManual.isEmpty()) Browser->setSource(FManual);
    });
    connect(back, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, Browser, &QTextBrowser::forward);
    connect(Browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(Browser);

    // Esc closes the manual as it closes a dialog.
    auto* closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
}

bool HelpWindow::showTopic(const QString& manualFile, int helpContext) {
    if (!QFileInfo(manualFile).isFile()) return false;
    // Stored without a fragment, so it always points at the manual's beginning.
    FManual = QUrl::fromLocalFile(QFileInfo(manualFile).absoluteFilePath());
    QUrl url = FManual;
    if (helpContext > 0) url.setFragment(QString::number(helpContext));
    Browser->setSource(url);
    if (helpContext > 0) Browser->scrollToAnchor(QString::number(helpContext));
    show();
    raise();
    activateWindow();
    return true;
}

int HelpWindow::HelpContextOf(const QWidget* control) {
    // A control without the property takes that of an enclosing widget, e.g. a field in a group
    // box marked 1005 gives 1005. The walk stops at the window, and values that are not positive
    // integers are skipped.
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        bool ok = false;
        const int context = w->property("helpContext").toInt(&ok);
        if (ok && context > 0) return context;
        if (w->isWindow()) break;
    }
    return 0;
}
