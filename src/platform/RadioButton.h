#pragma once

#include "platform/ControlProperties.h"

#include <QAbstractButton>

// A radio button with a flat round frame that lights up under the mouse; it paints no
// background, so the form shows through. The buttons of one parent form a group: ticking one
// unticks the others, the arrow keys tick the next one, and Tab reaches only the ticked one.
class TRzRadioButton : public QAbstractButton {
    Q_OBJECT
    SNIPORA_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(bool Checked READ isChecked WRITE setChecked)

public:
    explicit TRzRadioButton(QWidget* parent);

    void SetFrameColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor frameColor{Qt::gray};
};
