#pragma once

#include "platform/BmpButton.h"
#include "platform/Button.h"
#include "platform/ControlProperties.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/RadioButton.h"

#include <QDialog>

class TFormShadow;
class TFrmPlayMsg;
// The one play-start dialog of the run: empty until the first Play click, emptied when the
// dialog is destroyed with its owner.
extern TFrmPlayMsg* FrmPlayMsg;

// Asks where playback begins: at the start point, at the end point or at the current position.
class TFrmPlayMsg : public QDialog {
    Q_OBJECT
    SNIPORA_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)

public:
    explicit TFrmPlayMsg(QWidget* owner);
    ~TFrmPlayMsg() override;

    // Controls, in creation order: later ones lie above earlier ones.
    TImage* FS;
    TLabel* Label10;
    TImage* Image1;
    TImage* Image2;
    TImage* Image3;
    TRzRadioButton* RadioButton1;
    TRzRadioButton* RadioButton2;
    TRzRadioButton* RadioButton3;
    TRzButton* BtnOk;
    TRzButton* BtnCancel;
    TRzBmpButton* BtnSysClose;

    // Lives until the program ends; the dialog only hides it.
    TFormShadow* Shadow = nullptr;

    // Puts the texts in place; runs before every showing.
    void ApplyTexts();
    void ApplyBuiltInTexts();
    // 0 start point, 1 end point, 2 current position, -1 when no button is ticked.
    int GetPlayChoice() const;

    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void Label10MouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                          int X, int Y);
    void BtnSysCloseClick(QObject* Sender);

    // Closing in any way other than OK answers Cancel.
    void reject() override;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateControls();
    void BindEvents();
    void SetRoundRegion();
    void LoadMarkerPictures();
    // The drop shadow that follows the dialog.
    void CreateShadow();
    void SetShadowShown(bool shown);
};
