#pragma once

#include <QColor>
#include <QLineEdit>

// A single-line entry field for one decimal number. The number is held beside the text and
// follows the text only when the entry is validated (Enter, leaving the field, Validate()).
// An entry that is empty or no number validates to the missing value. The field colours itself
// yellow outside its warning range and red (white text) outside its limit range.
class TEditFloat : public QLineEdit {
    Q_OBJECT
  public:
    explicit TEditFloat(QWidget* parent = nullptr);

    // The text; writing it takes over the number when the text converts, else keeps the value.
    virtual QString AsString() const;
    virtual void setAsString(const QString& text);

    bool HideMissing() const { return FHideMissing; }
    void setHideMissing(bool hide) { FHideMissing = hide; }

    QString DisplayFormat() const { return FDisplayFormat; }
    void setDisplayFormat(const QString& format);

    // Writing the value shows it in the general number format; it never validates.
    double Value() const { return FValue; }
    virtual void setValue(double v);

    double ValueMissing() const { return FValueMissing; }
    virtual void setValueMissing(double v);
    double ValueMax() const { return FValueMax; }
    virtual void setValueMax(double v);
    double ValueHi() const { return FValueHi; }
    virtual void setValueHi(double v);
    double ValueLo() const { return FValueLo; }
    virtual void setValueLo(double v);
    double ValueMin() const { return FValueMin; }
    virtual void setValueMin(double v);

    void SetLoHi(double VLo, double VHi);
    void SetMinMax(double VMin, double VMax);
    // All four bounds, each rounded to Decimals places (halves to even).
    void SetLimits(double aMin, double aLo, double aHi, double aMax, int Decimals);

    // Converts the text into the value (missing value when empty or no number), recolours and
    // emits OnValidate.
    void Validate();

    QColor backgroundColor() const;
    QColor fontColor() const;

    // The general number format of the user's locale: at most 15 significant digits, no group
    // separators, no trailing zeros ("12,3", "-1").
    static QString FormatGeneral(double v);

  signals:
    // After every validation, also when the value did not change.
    void OnValidate(TEditFloat* sender);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    void UpdateColors();

    QColor FFontColor;  // text colour at creation
    QColor FStdColor;   // background colour at creation
    QString FDisplayFormat;
    double FValue = 0;
    double FValueMissing = 0;
    double FValueMax = 0;
    double FValueHi = 0;
    double FValueLo = 0;
    double FValueMin = 0;
    bool FHideMissing = false;
};
