#pragma once

#include "platform/ControlProperties.h"

#include <QWidget>

// A horizontal line that fades in from both ends.
class TRzSeparator : public QWidget {
    Q_OBJECT
    SNIPORA_CONTROL_PROPERTIES

public:
    explicit TRzSeparator(QWidget* parent);

    void SetColor(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour{Qt::white};
};
