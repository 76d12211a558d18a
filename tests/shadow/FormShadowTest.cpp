/*
 * Qt tests of TFormShadow, a separate top-level window drawn around a borderless form. For a 400 x
 * 300 form at (100, 100) it sits at (84, 84) and measures 432 x 332, 16 pixels out on each side.
 * It follows the form's moves and resizes and hides with it. It stays hidden while the form is
 * minimized or maximized, or while TCompositingWatch reports no compositing. It follows a form's
 * mask into rounded corners, can move to another form, and copes with either itself or its form
 * being deleted first.
 */
#include "shadow/FormShadow.h"
#include "platform/RoundRectRegion.h"
#include "shadow/CompositingWatch.h"
#include "support/TestMain.h"

#include <QPointer>
#include <memory>

namespace {

// A shown borderless 400 x 300 form at (100, 100) with its shadow.
struct TShadowedForm {
    // form is declared first so it exists when AttachShadow is handed it.
    std::unique_ptr<QWidget> form = NewForm();
    QPointer<TFormShadow> shadow = snipora::AttachShadow(form.get());

    TShadowedForm() {
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get()))
            qFatal("form not shown");
    }
    // QPointer reads null once its object is deleted, so a test may delete the shadow first and
    // this delete then does nothing.
    ~TShadowedForm() { delete shadow; }

    static std::unique_ptr<QWidget> NewForm() {
        auto form = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::FramelessWindowHint);
        form->setGeometry(100, 100, 400, 300);
        return form;
    }
    // Byte 3 of a BGRA pixel is its alpha.
    int Alpha(int x, int y) const { return shadow->Picture().Image().Pixel(x, y)[3]; }
};

// Counts the shadows that exist.
int Shadows() {
    int count = 0;
    // Shadows are counted over top-level widgets, since each shadow is its own window.
    for (QWidget* window : QApplication::topLevelWidgets())
        count += qobject_cast<TFormShadow*>(window) != nullptr;
    return count;
}

} // namespace

class FormShadowTest : public QObject {
    Q_OBJECT

private slots:
    void StandsAroundAShownForm() {
        TShadowedForm shadowed;
        QVERIFY(shadowed.shadow->isVisible());
        // 100 - 16 = 84 and 400 + 2 x 16 = 432.
        QCOMPARE(shadowed.shadow->geometry(), QRect(84, 84, 432, 332));
        QCOMPARE(shadowed.shadow->Picture().Image().Width, 432);
        // Showing has already built the picture.
        QVERIFY(!shadowed.shadow->Picture().Dirty());
    }

    void FollowsMovesAndResizes() {
        TShadowedForm shadowed;
        shadowed.form->move(200, 150);
        QCOMPARE(shadowed.shadow->geometry(), QRect(184, 134, 432, 332));
        shadowed.form->resize(300, 200);
        // Resizing to 300 x 200 gives 332 x 232 at the same place.
        QCOMPARE(shadowed.shadow->geometry(), QRect(184, 134, 332, 232));
        QCOMPARE(shadowed.shadow->Picture().Image().Height, 232);
    }

    void HidesAndShowsWithItsForm() {
        TShadowedForm shadowed;
        shadowed.form->hide();
        QVERIFY(!shadowed.shadow->isVisible());
        QVERIFY(!shadowed.shadow->Shown());
        shadowed.form->move(300, 200);
        // A move while hidden keeps the shadow hidden; it takes the new place when the form shows.
        QVERIFY(!shadowed.shadow->isVisible());
        shadowed.form->show();
        QVERIFY(shadowed.shadow->isVisible());
        QCOMPARE(shadowed.shadow->geometry(), QRect(284, 184, 432, 332));
    }

    void MinimizedOrMaximizedFormHasNone() {
        TShadowedForm shadowed;
        shadowed.form->showMinimized();
        QVERIFY(!shadowed.shadow->isVisible());
        shadowed.form->showNormal();
        QVERIFY(shadowed.shadow->isVisible());
        QCOMPARE(shadowed.shadow->geometry(), QRect(84, 84, 432, 332));
        shadowed.form->showMaximized();
        QVERIFY(!shadowed.shadow->isVisible());
    }

    void WaitsForACompositingManager() {
        snipora::TCompositingWatch& compositing = snipora::TCompositingWatch::Instance();
        // The singleton is told there is no compositing before the form exists.
        compositing.Report(false);
        TShadowedForm shadowed;
        // This is read before Report(true), which shows the shadow.
        const bool hiddenWithout = !shadowed.shadow->isVisible();
        compositing.Report(true);
        QVERIFY(hiddenWithout);
        QVERIFY(shadowed.shadow->isVisible());
        QCOMPARE(shadowed.shadow->geometry(), QRect(84, 84, 432, 332));
        compositing.Report(false);
        QVERIFY(!shadowed.shadow->isVisible());
        // Compositing is reported on again for the tests after this one.
        compositing.Report(true);
    }

    void StaysHiddenAndEmptyUntilItsFormShows() {
        std::unique_ptr<QWidget> form = TShadowedForm::NewForm();
        // Here the shadow is parented to the application object and given its form before the form
        // is shown.
        TFormShadow shadow(QCoreApplication::instance());
        shadow.SetForm(form.get());
        shadow.SetColor(QColor(255, 0, 0));
        QVERIFY(!shadow.isVisible());
        // Neither SetForm nor SetColor builds an image while the form is hidden.
        QCOMPARE(shadow.Picture().Image().Width, 0);
    }

    void RoundedFormGetsARoundedHalo() {
        std::unique_ptr<QWidget> form = TShadowedForm::NewForm();
        // Pixel (1, 1) lies in the mask's cut corner and column 0 outside the mask, while (5, 5)
        // and (390, 290) lie inside.
        form->setMask(RoundRectRegion(1, 1, 400, 300, 9, 9));
        TFormShadow shadow(QCoreApplication::instance());
        shadow.SetForm(form.get());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const auto alpha = [&shadow](int x, int y) {
            // Form pixel (x, y) is image pixel (x + 16, y + 16).
            return shadow.Picture().Image().Pixel(x + 16, y + 16)[3];
        };
        QVERIFY(alpha(1, 1) > 0);
        QVERIFY(alpha(0, 150) > 0);
        QCOMPARE(alpha(5, 5), 0);
        QCOMPARE(alpha(390, 290), 0);
    }

    void MovingToAnotherFormLeavesTheFirst() {
        TShadowedForm shadowed;
        std::unique_ptr<QWidget> second = TShadowedForm::NewForm();
        second->setGeometry(500, 400, 200, 100);
        second->show();
        QVERIFY(QTest::qWaitForWindowExposed(second.get()));
        shadowed.shadow->SetForm(second.get());
        // 500 - 16 = 484 and 200 + 32 = 232.
        QCOMPARE(shadowed.shadow->geometry(), QRect(484, 384, 232, 132));
        shadowed.form->move(10, 10);
        // The first form's moves no longer reach the shadow.
        QCOMPARE(shadowed.shadow->geometry(), QRect(484, 384, 232, 132));
        // Setting the same form again keeps it.
        shadowed.shadow->SetForm(second.get());
        QCOMPARE(shadowed.shadow->Form(), second.get());
    }

    void EitherMayGoFirst() {
        const int before = Shadows();
        {
            TShadowedForm shadowed;
            delete shadowed.shadow;
            // With its shadow gone, the form still moves and hides.
            shadowed.form->move(20, 20);
            shadowed.form->hide();
        }
        {
            TShadowedForm shadowed;
            // When the form is deleted first, the shadow hides and its Form() reads null.
            shadowed.form.reset();
            QVERIFY(!shadowed.shadow->isVisible());
            QCOMPARE(shadowed.shadow->Form(), nullptr);
        }
        // The count matches the one before, so both shadows are gone.
        QCOMPARE(Shadows(), before);
    }
};

SNIPORA_TEST_MAIN(FormShadowTest)
#include "FormShadowTest.moc"
