#pragma once

#include "shadow/FormShadow.h"

#include <QApplication>
#include <QRect>
#include <QWidget>

// The shadow windows alive now.
inline int Shadows() {
    int count = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        count += qobject_cast<TFormShadow*>(window) != nullptr;
    return count;
}

// Where a form's shadow belongs: 16 pixels beyond it on every side.
inline QRect Around(const QWidget& form) {
    return form.frameGeometry().adjusted(-16, -16, 16, 16);
}
