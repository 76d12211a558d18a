/*
 * Builds the frameless About dialog in code, fills in its captions, switches to the built-in or
 * language-file texts, and shows it modally, centred over the main form. The constructor creates
 * the controls and binds their handlers, then FormCreate sets the captions, clips the window to a
 * rounded rectangle and attaches the shadow. The dialog owns the shadow: done() deletes it and
 * nulls the pointer, so the destructor's later delete does nothing. Dragging the top label moves
 * the window, and Escape acts as OK.
 */
#include "ui/UnitAbout.h"

#include "base/Version.h"
#include "i18n/LanguageFile.h"
#include "i18n/LanguageSetting.h"
#include "i18n/TextMode.h"
#include "platform/Application.h"
#include "platform/Colors.h"
#include "platform/Dialogs.h"
#include "platform/HandlerCall.h"
#include "platform/RoundRectRegion.h"
#include "platform/WindowMove.h"
#include "shadow/FormShadow.h"
#include "skin/SkinPictures.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace {

const QString Homepage = QStringLiteral("https://snipora.org/");
const QString ChineseHomepage = QStringLiteral("https://cn.snipora.org/");
const QString MailAddress = QStringLiteral("info@snipora.org");

// Names the control and hands back the same pointer, so creating and naming fit in one expression.
template <typename Control> Control* Named(Control* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}

QFont Font(const QString& family, int pixels, bool bold = false, bool underline = false) {
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// The two title labels share their left edge, width, bold face, white text and shadow colour; only
// the top, height, text size and shadow depth differ.
TRzLabel* NewTitleLabel(QWidget* parent, const char* name, int top, int height, int pixels,
                        int shadowDepth) {
    auto* label = Named(new TRzLabel(parent), name);
    label->setGeometry(16, top, 385, height);
    label->setFont(Font(QStringLiteral("Tahoma"), pixels, true));
    label->SetFontColor(Colors::White);
    label->SetShadow(QColor(22, 60, 110), shadowDepth);
    return label;
}

TRzURLLabel* NewLinkLabel(QWidget* parent, const char* name, int left, int top,
                          const QString& caption, const QString& url) {
    auto* label = Named(new TRzURLLabel(parent), name);
    label->move(left, top);
    label->setFont(Font(QStringLiteral("MS Sans Serif"), PointsToPixels(8), false, true));
    label->SetCaption(caption);
    label->SetURL(url);
    return label;
}

// Centred over the main form, or over the screen when there is none.
QPoint CentredPlace(const QSize& size) {
    // Starts from the primary screen; a main form found through the TApplication instance takes
    // its place. Subtracting the centre of a rectangle of the dialog's size gives the top-left
    // corner: 418 by 283 has centre (208, 141), so over a centre of (960, 540) the box lands at
    // (752, 399).
    QRect over = QGuiApplication::primaryScreen()->geometry();
    if (auto* application = qobject_cast<TApplication*>(QCoreApplication::instance()))
        if (QWidget* main = application->MainForm())
            over = main->frameGeometry();
    return over.center() - QRect(QPoint(), size).center();
}

} // namespace

TFrmAbout::TFrmAbout(QWidget* parent) : QDialog(parent) {
    // With no frame there is no title bar; the close button and the drag label take its place.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    CreateControls();
    FormCreate(this);
}

TFrmAbout::~TFrmAbout() {
    delete Shadow;
}

void TFrmAbout::CreateControls() {
    setObjectName(QStringLiteral("FrmAbout"));
    setFixedSize(418, 283);
    setFont(Font(QStringLiteral("Tahoma"), PointsToPixels(8)));
    setBackgroundRole(QPalette::Button);

    // Created first, the background lies beneath every later control and gives the rectangle the
    // mask is cut from.
    FS = Named(new TImage(this), "FS");
    FS->setGeometry(0, 0, 418, 283);
    FS->SetPicture(snipora::Skin::AboutBackground());

    RzLabel1 = NewTitleLabel(this, "RzLabel1", 32, 45, 32, 2);
    RzLabel2 = NewTitleLabel(this, "RzLabel2", 74, 23, PointsToPixels(8), 1);

    RzURLLabel1 = NewLinkLabel(this, "RzURLLabel1", 127, 128,
                               QStringLiteral("Homepage: ") + Homepage, Homepage);
    RzURLLabel2 =
        NewLinkLabel(this, "RzURLLabel2", 147, 152, QStringLiteral("Email: ") + MailAddress,
                     QStringLiteral("mailto:") + MailAddress);

    RzSeparator1 = Named(new TRzSeparator(this), "RzSeparator1");
    RzSeparator1->setGeometry(6, 228, 406, 1);

    // With auto-size off it keeps this strip over the top 105 pixels, above the title labels
    // created before it, and its mouse presses start the window move.
    Label10 = Named(new TLabel(this), "Label10");
    Label10->SetAutoSize(false);
    Label10->setGeometry(0, 0, 418, 105);

    BtnOk = Named(new TRzButton(this), "BtnOk");
    BtnOk->setGeometry(163, 244, 93, 23);
    BtnOk->setText(QStringLiteral("&Ok"));
    BtnOk->setDefault(true);
    BtnOk->ModalResult = mrOk;

    BtnSysClose = Named(new TRzBmpButton(this), "BtnSysClose");
    BtnSysClose->setGeometry(366, 1, 40, 20);
    BtnSysClose->SetTransparentColor(Colors::Olive);
    BtnSysClose->SetFace(TRzBmpButton::Face::Up,
                         snipora::Skin::AboutCloseButtonFace(snipora::Skin::Face::Up));
    BtnSysClose->SetFace(TRzBmpButton::Face::Hot,
                         snipora::Skin::AboutCloseButtonFace(snipora::Skin::Face::Hot));
    BtnSysClose->SetHint(QStringLiteral("Close"));

    // The close button follows OK in the tab order.
    setTabOrder(BtnOk, BtnSysClose);
    BindEvents();
}

void TFrmAbout::BindEvents() {
    BindHandler(BtnSysClose, &QAbstractButton::clicked, this,
                [this] { BtnSysCloseClick(BtnSysClose); });
    BindHandler(Label10, &TLabel::MouseDown, this,
                [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                    Label10MouseDown(Label10, button, shift, x, y);
                });
}

void TFrmAbout::FormCreate(QObject*) {
    RzLabel1->SetCaption(QStringLiteral("Snipora"));
    RzLabel2->SetCaption(QStringLiteral("Free version ") + QString::fromLatin1(snipora::Version));
    // QRect's right and bottom are inclusive, 417 and 282 for this picture, so adding one gives
    // 418 and 283; the corners round by 9 pixels.
    SetRoundRegion();
    // The shadow is attached last, after the window has its final shape.
    Shadow = snipora::AttachShadow(this);
}

void TFrmAbout::SetRoundRegion() {
    const QRect bounds = FS->geometry();
    setMask(RoundRectRegion(bounds.left() + 1, bounds.top() + 1, bounds.right() + 1,
                            bounds.bottom() + 1, 9, 9));
}

void TFrmAbout::ApplyBuiltInTexts() {
    QFont songti = font();
    // The built-in texts bring their own font family, set at 9 points.
    songti.setFamily(QStringLiteral("宋体"));
    songti.setPixelSize(PointsToPixels(9));
    setFont(songti);
    BtnOk->setText(QStringLiteral("确定(&O)"));
    RzLabel1->SetCaption(QStringLiteral("Snipora"));
    RzLabel2->SetCaption(QStringLiteral("免费版 ") + QString::fromLatin1(snipora::Version));
    BtnSysClose->SetHint(QStringLiteral("关闭"));
    // The homepage link changes both its caption and its target to the other address.
    RzURLLabel1->SetCaption(QStringLiteral("Homepage: ") + ChineseHomepage);
    RzURLLabel1->SetURL(ChineseHomepage);
}

void TFrmAbout::FormClose(QObject*) {
    // Nulling after the delete makes the destructor's delete of the same pointer do nothing, since
    // deleting a null pointer has no effect.
    delete Shadow;
    Shadow = nullptr;
}

void TFrmAbout::done(int result) {
    // FormClose runs first, so the shadow goes whether the box closes through OK, the close button
    // or Escape.
    FormClose(this);
    QDialog::done(result);
}

void TFrmAbout::BtnSysCloseClick(QObject*) {
    // For a visible dialog, QDialog turns close() into reject() and so into done(), which runs
    // FormClose.
    close();
}

void TFrmAbout::Label10MouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    // The press point is turned from label coordinates into screen coordinates before the move
    // starts.
    StartWindowMove(this, Label10->mapToGlobal(QPoint(X, Y)));
}

// The box asks nothing, so Escape means what its only button means: OK.
void TFrmAbout::keyPressEvent(QKeyEvent* event) {
    // Only Escape without modifiers is taken; with any modifier it falls through to QDialog's own
    // handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        BtnOk->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ShowAboutBox() {
    auto* application = qobject_cast<TApplication*>(QCoreApplication::instance());
    // The form lives on the stack and is freed on return; its parent is the main form when the
    // application has one.
    TFrmAbout form(application ? application->MainForm() : nullptr);
    // The built-in texts take precedence over any language file.
    if (UseBuiltInTexts) {
        form.ApplyBuiltInTexts();
    } else if (LanguageIndex != 0 && LanguageIndex != 7) {
        // English (0) and an unknown system language (7) keep the designed texts.
        ApplyLanguageFile(form, AppDir + LanguageFilePath());
    }
    // The place is computed from the fixed size before the box is shown.
    form.move(CentredPlace(form.size()));
    Dialogs().ShowModal(form);
}
