#pragma once

#include <QWidget>

// A document's flag of unsaved changes, which its window shows: the window's modified state
// follows the flag, so that a caption with Qt's placeholder "[*]" ("becken1.vyr[*]") shows
// "becken1.vyr*" while the document has changes.
class ModifiedFlag {
  public:
    explicit ModifiedFlag(QWidget& window) : window_(window) {}
    ModifiedFlag(const ModifiedFlag&) = delete;
    ModifiedFlag& operator=(const ModifiedFlag&) = delete;

    ModifiedFlag& operator=(bool modified) {
        modified_ = modified;
        window_.setWindowModified(modified);
        return *this;
    }
    operator bool() const { return modified_; }

  private:
    QWidget& window_;
    bool modified_ = false;
};

// A document's caption with the placeholder at which its window shows "*" while it has changes.
inline QString DocumentCaption(const QString& name) {
    return name.isEmpty() ? QString() : name + QStringLiteral("[*]");
}

// A caption as the window shows it: "*" for the placeholder while the window has changes.
inline QString ShownCaption(const QWidget& window) {
    QString caption = window.windowTitle();
    return caption.replace(QStringLiteral("[*]"),
                           window.isWindowModified() ? QStringLiteral("*") : QString());
}
