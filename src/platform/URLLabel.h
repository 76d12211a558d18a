#pragma once

#include "platform/ControlProperties.h"

#include <QWidget>

// An underlined caption in the highlight colour that opens its URL through the desktop when
// clicked; the width follows the caption.
class TRzURLLabel : public QWidget {
    Q_OBJECT
    SNIPORA_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QString URL READ URL WRITE SetURL)

public:
    explicit TRzURLLabel(QWidget* parent);

    QString Caption() const { return caption; }
    void SetCaption(const QString& text);
    QString URL() const { return url; }
    void SetURL(const QString& target) { url = target; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void AdjustSize();

    QString caption;
    QString url;
};
