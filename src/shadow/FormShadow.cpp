#include "shadow/FormShadow.h"

#include "shadow/CompositingWatch.h"
#include "shadow/X11Desktop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>

namespace {

snipora::TColor ToColor(const QColor& colour) {
    return snipora::RgbColor(colour.red(), colour.green(), colour.blue());
}

std::vector<snipora::TRect> RegionRects(const QRegion& region, QPoint offset) {
    std::vector<snipora::TRect> rects;
    for (const QRect& r : region.translated(offset))
        rects.push_back({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    return rects;
}

// A form may name a transparent key colour; its pixels let the halo show through.
QColor KeyColorOf(const QWidget& form) {
    return form.property("TransparentColor").value<QColor>();
}

snipora::TKeyMask KeyMaskOf(QWidget& form, const QColor& key) {
    const QImage client = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    snipora::TKeyMask mask{client.width(), client.height(), {}};
    mask.IsKey.reserve(std::size_t(client.width()) * client.height());
    for (int y = 0; y < client.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(client.constScanLine(y));
        for (int x = 0; x < client.width(); ++x)
            mask.IsKey.push_back(qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) == key.rgb());
    }
    return mask;
}

} // namespace

TFormShadow::TFormShadow(QObject* Owner)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                           Qt::NoDropShadowWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    if (auto* application = qobject_cast<QCoreApplication*>(Owner))
        connect(application, &QCoreApplication::aboutToQuit, this, &QObject::deleteLater);
    snipora::TCompositingWatch& compositing = snipora::TCompositingWatch::Instance();
    winId();
    compositing.Watch(windowHandle());
    connect(&compositing, &snipora::TCompositingWatch::Changed, this, &TFormShadow::FormPosChanged);
    snipora::TStackingWatch& stacking = snipora::TStackingWatch::Instance();
    stacking.Watch(this);
    connect(&stacking, &snipora::TStackingWatch::Restacked, this, &TFormShadow::FormRestacked);
}

TFormShadow::~TFormShadow() {
    SetForm(nullptr);
}

void TFormShadow::SetForm(QWidget* Form) {
    if (Form == form)
        return;
    if (form) {
        form->removeEventFilter(this);
        disconnect(form, nullptr, this, nullptr);
    }
    form = Form;
    if (form) {
        form->installEventFilter(this);
        connect(form, &QObject::destroyed, this, [this] { hide(); });
    }
    picture.MarkDirty();
    RequestFrameChange();
}

void TFormShadow::SetShown(bool Shown) {
    if (Shown == shown)
        return;
    shown = Shown;
    RequestFrameChange();
}

void TFormShadow::SetColor(const QColor& Color) {
    if (picture.SetColor(ToColor(Color)))
        PushImage();
}

void TFormShadow::RequestFrameChange() {
    if (form && form->testAttribute(Qt::WA_WState_Created))
        FormPosChanged();
}

bool TFormShadow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form) {
        switch (event->type()) {
        case QEvent::Show:
            SetShown(true);
            break;
        case QEvent::Hide:
            SetShown(false);
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            FormPosChanged();
            break;
        case QEvent::WindowActivate:
            if (isVisible())
                formTopLevel = snipora::StackBelow(this, form);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TFormShadow::FormStateNormal() const {
    return !(form->windowState() &
             (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void TFormShadow::FormPosChanged() {
    if (!form)
        return;
    if (!(form->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        RebuildImage();
    const snipora::TBgraImage& image = picture.Image();
    const bool visible = shown && FormStateNormal() && image.Width > 0 &&
                         snipora::TCompositingWatch::Instance().Active();
    if (!visible) {
        hide();
        return;
    }
    const QPoint at = form->frameGeometry().topLeft();
    setGeometry(QRect(at - QPoint(snipora::ShadowMargin, snipora::ShadowMargin),
                      QSize(image.Width, image.Height)));
    const bool appearing = !isVisible();
    // Showing a tool window raises it, so it goes below the form afterwards.
    show();
    if (appearing)
        DropCompositorShadow();
    formTopLevel = snipora::StackBelow(this, form);
}

// The form was raised or lowered, or another window came between it and its shadow: either
// way the shadow no longer lies directly below it.
void TFormShadow::FormRestacked(std::uint32_t window, std::uint32_t below) {
    if (!form || !isVisible())
        return;
    const auto self = std::uint32_t(winId());
    if (window == self)
        return;
    if ((window == formTopLevel && below != self) || (window != formTopLevel && below == self))
        formTopLevel = snipora::StackBelow(this, form);
}

// A compositing manager that draws shadows of its own (xcompmgr -c) may make one for this
// window while it is still unmapped, before it knows the window is translucent, and keep it:
// a dark box inside the halo that is left painted where the halo was after each move. A change
// of size once the window is shown makes it drop that shadow and never make one again.
void TFormShadow::DropCompositorShadow() {
    const QSize size = this->size();
    resize(size + QSize(1, 1));
    resize(size);
}

snipora::TShadowSource TFormShadow::DescribeForm() const {
    const QRect outer = form->frameGeometry();
    const QPoint client = form->geometry().topLeft() - outer.topLeft();
    snipora::TShadowSource source;
    source.Width = outer.width();
    source.Height = outer.height();
    // A single rectangle is no shape of its own: the window's rectangle stands for it.
    if (form->mask().rectCount() > 1)
        source.Region = RegionRects(form->mask(), client);
    if (!(form->windowFlags() & Qt::FramelessWindowHint)) {
        source.BorderWidth = client.x();
        source.BorderHeight = outer.bottom() - form->geometry().bottom();
    }
    const QColor key = KeyColorOf(*form);
    if (key.isValid()) {
        source.UsesKeyColor = true;
        source.KeyColor = ToColor(key);
        source.ClientLeft = client.x();
        source.ClientTop = client.y();
        source.KeyMask = [form = form.data(), key] { return KeyMaskOf(*form, key); };
    }
    return source;
}

void TFormShadow::RebuildImage() {
    if (!shown || !form || !form->testAttribute(Qt::WA_WState_Created))
        return;
    if (picture.RebuildImage(DescribeForm()))
        PushImage();
}

void TFormShadow::PushImage() {
    if (form)
        setWindowOpacity(form->windowOpacity());
    update();
}

void TFormShadow::paintEvent(QPaintEvent*) {
    const snipora::TBgraImage& image = picture.Image();
    if (image.Width == 0)
        return;
    // Blue, green, red, alpha in memory is Qt's premultiplied ARGB32 on this byte order.
    const QImage shown(image.Bytes.data(), image.Width, image.Height, image.Width * 4,
                       QImage::Format_ARGB32_Premultiplied);
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, shown);
}

namespace snipora {

TFormShadow* AttachShadow(QWidget* form) {
    auto* shadow = new TFormShadow(QCoreApplication::instance());
    shadow->SetForm(form);
    shadow->SetColor(ShadowColor);
    return shadow;
}

} // namespace snipora
