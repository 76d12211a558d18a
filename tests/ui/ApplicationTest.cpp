/*
 * Checks that exceptions thrown from click handlers, timer handlers and queued calls all end in
 * the recorded error box with the exception's own text, and that the event loop keeps running
 * afterwards; also that the application's Title is the main form's window title.
 */
#include "platform/BitBtn.h"
#include "platform/HandlerCall.h"
#include "platform/Timer.h"
#include "support/RecordingDialogs.h"
#include "support/TestMain.h"

#include <stdexcept>

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void ErrorsEscapingHandlersReachTheErrorBox_data() {
        QTest::addColumn<QString>("source");
        QTest::newRow("click handler") << "click";
        QTest::newRow("timer handler") << "timer";
        QTest::newRow("queued call") << "queued";
    }

    // Handlers are called through one wrapper: the error box shows the error's own text, and
    // the program keeps handling events.
    void ErrorsEscapingHandlersReachTheErrorBox() {
        QFETCH(QString, source);
        TRecordingDialogs dialogs;
        TDialogsReplacement replacement(dialogs);
        const auto fail = [] { throw std::runtime_error("Cannot open file \"x.mp3\"."); };

        QWidget window;
        TRzBitBtn button(&window);
        button.setGeometry(0, 0, 88, 48);
        TTimer timer(&window);
        // Left disabled with a 1 ms interval so it fires only once the timer case enables it.
        timer.SetEnabled(false);
        timer.SetInterval(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        if (source == "click") {
            BindHandler(&button, &QAbstractButton::clicked, &window, fail);
            QTest::mouseClick(&button, Qt::LeftButton);
        } else if (source == "timer") {
            BindHandler(&timer, &TTimer::Timer, &window, [&] {
                // Disabled before throwing, so the timer fires once and only one error is
                // recorded.
                timer.SetEnabled(false);
                fail();
            });
            timer.SetEnabled(true);
        } else {
            QMetaObject::invokeMethod(
                &window, [&] { CallHandler(fail); }, Qt::QueuedConnection);
        }
        // QTRY_COMPARE spins the event loop until the error arrives, because the timer and queued
        // cases fire only later.
        QTRY_COMPARE(dialogs.Errors, QStringList("Cannot open file \"x.mp3\"."));

        bool goesOn = false;
        QMetaObject::invokeMethod(
            &window, [&] { goesOn = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(goesOn);
        QCOMPARE(dialogs.Errors.size(), 1);
    }

    void TitleIsTheMainFormsTitle() {
        auto* application = qobject_cast<TApplication*>(qApp);
        QWidget form;
        application->SetMainForm(&form);
        application->SetTitle(QStringLiteral("Snipora"));
        QCOMPARE(form.windowTitle(), QStringLiteral("Snipora"));
        // Title is also readable as a Qt property with the same value.
        QCOMPARE(application->property("Title").toString(), QStringLiteral("Snipora"));
    }
};

SNIPORA_TEST_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
