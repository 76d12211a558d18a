#pragma once

#include "shadow/ShadowImage.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <cstdint>

// The soft halo around a borderless form: a translucent window 16 pixels larger than the form
// on every side, kept directly below it, that never takes the focus and lets the mouse through
// to what lies beneath. It follows the form's moves, resizes, showing and hiding through an
// event filter on the form. Without a compositing manager it stays hidden, since the window
// system would show the halo as an opaque box.
class TFormShadow : public QWidget {
    Q_OBJECT

public:
    // With the application object as owner, the shadows still alive when its loop ends are
    // freed then.
    explicit TFormShadow(QObject* Owner);
    // Gives the form back untouched.
    ~TFormShadow() override;

    // Attaches the shadow to a form, or to none, leaving the previous form.
    void SetForm(QWidget* Form);
    // Whether the form wants its shadow visible; the form's show and hide set it as well.
    void SetShown(bool Shown);
    // Recolours the halo at once, without building it again.
    void SetColor(const QColor& Color);

    QWidget* Form() const { return form; }
    bool Shown() const { return shown; }
    const snipora::TShadowPicture& Picture() const { return picture; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void RequestFrameChange();
    void FormPosChanged();
    void DropCompositorShadow();
    void FormRestacked(std::uint32_t window, std::uint32_t below);
    void RebuildImage();
    void PushImage();
    bool FormStateNormal() const;
    snipora::TShadowSource DescribeForm() const;

    QPointer<QWidget> form;
    // The top-level window that holds the form as last stacked against; 0 off X11.
    std::uint32_t formTopLevel = 0;
    bool shown = false;
    snipora::TShadowPicture picture;
};

namespace snipora {

// The halo colour of every form: the blue of the forms' border ring.
inline const QColor ShadowColor{74, 121, 161};

// Creates a shadow owned by the application, attached to `form` in the halo colour. The form
// frees it when it no longer needs it.
TFormShadow* AttachShadow(QWidget* form);

} // namespace snipora
