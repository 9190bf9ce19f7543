#pragma once

#include <QScrollArea>

// A frameless scroll area that scrolls its content in one direction only and fits it in the other:
// scrolling horizontally, it is as high as the content (and its scroll bar, while shown); scrolling
// vertically, as wide as the content (and its scroll bar, while shown). So a part of a window that
// does not fit is scrolled, never cut or squeezed.
class FittedScrollArea : public QScrollArea {
    Q_OBJECT
  public:
    FittedScrollArea(Qt::Orientation scrolling, QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The extent across the scrolling direction: the content's and that of a shown scroll bar.
    int FittedExtent() const;

    Qt::Orientation scrolling_;
};
