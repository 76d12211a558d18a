/*
 * Builds the frameless dialog that asks where playback starts, with three radio choices, OK,
 * Cancel, marker pictures and a drop shadow, and reports the ticked choice as a number. FrmPlayMsg
 * points at the dialog of the run; the destructor empties it only while it still points at this
 * dialog. The shadow is never deleted here: showing turns it on, and hiding or done() turn it off.
 * The constructor creates the controls, binds the handlers and then runs FormCreate, in that
 * order.
 */
#include "ui/UnitPlayMsg.h"

#include "i18n/LanguageFile.h"
#include "i18n/LanguageSetting.h"
#include "platform/Colors.h"
#include "platform/HandlerCall.h"
#include "platform/RoundRectRegion.h"
#include "platform/WindowMove.h"
#include "shadow/FormShadow.h"
#include "skin/SkinPictures.h"
#include "ui/UnitVE3Zezeva.h"

#include <QFile>
#include <exception>

// Cleared by FormDestroy when the dialog it points at is destroyed.
TFrmPlayMsg* FrmPlayMsg = nullptr;

namespace {

// The language without a language file: the designed English texts stay.
constexpr std::uint8_t DesignedTextsLanguage = 7;

template <typename Control> Control* Named(Control* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}

// The three marker images share a column left of the radio buttons, each at its button's top: 52,
// 76 and 100.
TImage* NewMarkerImage(QWidget* parent, const char* name, int top) {
    auto* image = Named(new TImage(parent), name);
    image->setGeometry(62, top, 16, 16);
    image->SetTransparent(true);
    return image;
}

TRzRadioButton* NewRadioButton(QWidget* parent, const char* name, int top, const QString& caption) {
    auto* button = Named(new TRzRadioButton(parent), name);
    button->setGeometry(92, top, 241, 17);
    button->setText(caption);
    button->SetFrameColor(Colors::Frame);
    return button;
}

TRzButton* NewButton(QWidget* parent, const char* name, int left, const QString& caption,
                     int modalResult) {
    auto* button = Named(new TRzButton(parent), name);
    button->setGeometry(left, 141, 75, 23);
    button->setText(caption);
    button->ModalResult = modalResult;
    return button;
}

} // namespace

TFrmPlayMsg::TFrmPlayMsg(QWidget* owner) : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    CreateControls();
    BindEvents();
    FormCreate(this);
}

TFrmPlayMsg::~TFrmPlayMsg() {
    FormDestroy(this);
}

void TFrmPlayMsg::CreateControls() {
    setObjectName(QStringLiteral("FrmPlayMsg"));
    // No title of its own: the window manager shows the program's name, never the form's.
    setFixedSize(340, 180);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);

    FS = Named(new TImage(this), "FS");
    FS->setGeometry(0, 0, 340, 180);
    FS->SetPicture(snipora::Skin::PlayMsgBackground());

    Label10 = Named(new TLabel(this), "Label10");
    Label10->SetAutoSize(false);
    Label10->setGeometry(0, 0, 340, 27);

    Image1 = NewMarkerImage(this, "Image1", 52);
    Image2 = NewMarkerImage(this, "Image2", 76);
    Image3 = NewMarkerImage(this, "Image3", 100);
    // Only the third image gets its picture here; the first two are loaded from files in
    // FormCreate.
    Image3->SetPicture(snipora::Skin::PositionKnob());

    RadioButton1 = NewRadioButton(this, "RadioButton1", 52, QStringLiteral("Play from Start Tag"));
    RadioButton2 = NewRadioButton(this, "RadioButton2", 76, QStringLiteral("Play from End Tag"));
    RadioButton3 = NewRadioButton(this, "RadioButton3", 100, QStringLiteral("Play from Current"));
    // The first choice starts ticked, so a fresh dialog reports 0.
    RadioButton1->setChecked(true);

    // As the default button, OK answers Enter.
    BtnOk = NewButton(this, "BtnOk", 148, QStringLiteral("&Ok"), mrOk);
    BtnOk->setDefault(true);
    BtnCancel = NewButton(this, "BtnCancel", 228, QStringLiteral("&Cancel"), mrCancel);

    BtnSysClose = Named(new TRzBmpButton(this), "BtnSysClose");
    BtnSysClose->setGeometry(287, 1, 40, 20);
    BtnSysClose->SetFace(TRzBmpButton::Face::Up,
                         snipora::Skin::PlayMsgCloseButtonFace(snipora::Skin::Face::Up));
    BtnSysClose->SetFace(TRzBmpButton::Face::Hot,
                         snipora::Skin::PlayMsgCloseButtonFace(snipora::Skin::Face::Hot));
    BtnSysClose->SetTransparentColor(Colors::Olive);
    BtnSysClose->SetHint(QStringLiteral("Close"));
    // The close button takes no focus and stays out of the tab chain below.
    BtnSysClose->setFocusPolicy(Qt::NoFocus);

    // Each control is chained after the one before it, so Tab runs from the top choice down to
    // Cancel.
    QWidget* const chain[] = {RadioButton1, RadioButton2, RadioButton3, BtnOk, BtnCancel};
    for (std::size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void TFrmPlayMsg::BindEvents() {
    BindHandler(Label10, &TLabel::MouseDown, this,
                [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                    Label10MouseDown(Label10, button, shift, x, y);
                });
    BindHandler(BtnSysClose, &QAbstractButton::clicked, this,
                [this] { BtnSysCloseClick(BtnSysClose); });
}

void TFrmPlayMsg::ApplyTexts() {
    // Built-in texts take precedence; otherwise a language file is applied for every language but
    // the one that keeps the designed texts.
    if (UseBuiltInTexts)
        ApplyBuiltInTexts();
    else if (LanguageIndex != DesignedTextsLanguage)
        ApplyLanguageFile(*this, AppDir + LanguageFilePath());
}

void TFrmPlayMsg::ApplyBuiltInTexts() {
    QFont songti = font();
    songti.setFamily(QStringLiteral("宋体"));
    songti.setPixelSize(PointsToPixels(9));
    setFont(songti);
    BtnOk->setText(QStringLiteral("确定(&O)"));
    BtnCancel->setText(QStringLiteral("取消(&C)"));
    RadioButton1->setText(QStringLiteral("从起始标志开始播放"));
    RadioButton2->setText(QStringLiteral("从结束标志开始播放"));
    RadioButton3->setText(QStringLiteral("从当前位置开始播放"));
    BtnSysClose->SetHint(QStringLiteral("关闭"));
}

// The buttons are tested top to bottom; -1 appears only when none of the three is ticked.
int TFrmPlayMsg::GetPlayChoice() const {
    if (RadioButton1->isChecked())
        return 0;
    if (RadioButton2->isChecked())
        return 1;
    if (RadioButton3->isChecked())
        return 2;
    return -1;
}

// The region comes first, then the pictures, then the shadow.
void TFrmPlayMsg::FormCreate(QObject*) {
    SetRoundRegion();
    LoadMarkerPictures();
    CreateShadow();
}

void TFrmPlayMsg::SetRoundRegion() {
    const QRect bounds = FS->geometry();
    // For the 340 by 180 picture, the inclusive right and bottom, 339 and 179, become 340 and 180;
    // the corners round by 9 pixels.
    setMask(RoundRectRegion(bounds.left() + 1, bounds.top() + 1, bounds.right() + 1,
                            bounds.bottom() + 1, 9, 9));
}

// The pictures only decorate the choices: a missing one is passed over without a word, and
// the first missing one ends the loading.
void TFrmPlayMsg::LoadMarkerPictures() {
    // File names are appended straight to AppDir, so it has to end with a separator.
    const QString folder = QFile::decodeName(AppDir.c_str());
    try {
        Image1->LoadFromFile(folder + QStringLiteral("MarkStart.bmp"));
        Image2->LoadFromFile(folder + QStringLiteral("MarkEnd.bmp"));
    } catch (const std::exception&) {
    }
}

void TFrmPlayMsg::CreateShadow() {
    // The shadow is kept for the dialog's whole life and only shown or hidden afterwards.
    Shadow = snipora::AttachShadow(this);
}

void TFrmPlayMsg::SetShadowShown(bool shown) {
    // Does nothing while no shadow is attached.
    if (Shadow)
        Shadow->SetShown(shown);
}

void TFrmPlayMsg::FormClose(QObject*) {
    SetShadowShown(false);
}

void TFrmPlayMsg::FormDestroy(QObject*) {
    // Another instance being destroyed leaves the global pointing at the dialog it holds.
    if (FrmPlayMsg == this)
        FrmPlayMsg = nullptr;
}

void TFrmPlayMsg::Label10MouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y) {
    StartWindowMove(this, Label10->mapToGlobal(QPoint(X, Y)));
}

void TFrmPlayMsg::BtnSysCloseClick(QObject*) {
    close();
}

void TFrmPlayMsg::reject() {
    // Escape and the close button both end here, so the result is mrCancel rather than
    // QDialog::Rejected.
    done(mrCancel);
}

void TFrmPlayMsg::done(int result) {
    // The shadow is hidden before QDialog ends the modal loop and hides the window.
    FormClose(this);
    QDialog::done(result);
}

void TFrmPlayMsg::showEvent(QShowEvent* event) {
    // Centres over the owner at each showing: the rect centre is (169, 89), so over an owner
    // centred at (500, 400) the dialog moves to (331, 311); without an owner it stays where it
    // was.
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
    SetShadowShown(true);
    QDialog::showEvent(event);
}

void TFrmPlayMsg::hideEvent(QHideEvent* event) {
    // Hiding in any way also hides the shadow, even when done() was not called.
    SetShadowShown(false);
    QDialog::hideEvent(event);
}
