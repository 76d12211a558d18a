#pragma once

#include "platform/Application.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

// Runs a QtTest class inside the program's own application object, so errors that escape
// handlers take the same path as in the program.
#define SNIPORA_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char** argv) {                                                              \
        TApplication application(argc, argv);                                                      \
        TestClass test;                                                                            \
        const int status = QTest::qExec(&test, argc, argv);                                        \
        /* The program's loop ends by freeing the shadows the application owns; tests never */     \
        /* run that loop. */                                                                       \
        for (QWidget * window : QApplication::topLevelWidgets())                                   \
            if (window->inherits("TFormShadow"))                                                   \
                delete window;                                                                     \
        return status;                                                                             \
    }
