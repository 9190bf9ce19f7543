#pragma once

#include <QColor>
#include <QLineEdit>

// A single-line entry field for one decimal number. The number is held beside the text and
// follows the text only when the entry is validated (Enter, leaving the field, Validate()).
// An empty entry validates to the missing value; an entry that holds no number, or an ambiguous
// one such as a pasted "1.500", is refused with a message that names it, and the field goes back
// to its previous text and value. The field colours itself yellow outside its warning range and
// red (white text) outside its limit range.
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

    // Writing the value shows it in the general number format, the missing value of a field that
    // hides it as an empty text; it never validates.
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

    // Converts the text into the value (the missing value when empty), recolours and emits
    // OnValidate. A text that is no number or an ambiguous one is refused: the field shows its
    // previous text again, keeps its value and shows the refusal (after the current event).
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
    void SetAcceptedText(const QString& text);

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
    QString acceptedText_;  // the text of the value held, shown again when an entry is refused
};
