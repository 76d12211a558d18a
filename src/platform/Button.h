#pragma once

#include "platform/ControlProperties.h"

#include <QPushButton>

// What a modal form returns when it closes.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// A flat push button that lights up under the mouse. A button with a modal result closes the
// modal form it sits on with that result; the default button answers Enter anywhere on the form.
class TRzButton : public QPushButton {
    Q_OBJECT
    SNIPORA_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(int ModalResult MEMBER ModalResult)

public:
    explicit TRzButton(QWidget* parent);

    int ModalResult = mrNone;

protected:
    void paintEvent(QPaintEvent* event) override;
};
