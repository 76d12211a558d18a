#pragma once

#include "platform/ControlProperties.h"

#include <QWidget>

// A fixed-size, centred caption drawn with a shadow below and right of it.
class TRzLabel : public QWidget {
    Q_OBJECT
    SNIPORA_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    explicit TRzLabel(QWidget* parent);

    QString Caption() const { return caption; }
    void SetCaption(const QString& text);
    void SetFontColor(const QColor& colour);
    void SetShadow(const QColor& colour, int depth);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption;
    QColor fontColor{Qt::black};
    QColor shadowColor{Qt::gray};
    int shadowDepth = 2;
};
