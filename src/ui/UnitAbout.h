#pragma once

#include "platform/BmpButton.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Separator.h"
#include "platform/ShadowedLabel.h"
#include "platform/URLLabel.h"

#include <QDialog>

class TFormShadow;

// The About box: product name, version, homepage and mail links, OK and close buttons.
class TFrmAbout : public QDialog {
    Q_OBJECT
    SNIPORA_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)

public:
    explicit TFrmAbout(QWidget* parent);
    ~TFrmAbout() override;

    // Controls, in creation order: later ones lie above earlier ones.
    TImage* FS;
    TRzLabel* RzLabel1;
    TRzLabel* RzLabel2;
    TRzURLLabel* RzURLLabel1;
    TRzURLLabel* RzURLLabel2;
    TRzSeparator* RzSeparator1;
    TLabel* Label10;
    TRzButton* BtnOk;
    TRzBmpButton* BtnSysClose;

    TFormShadow* Shadow = nullptr;

    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender);
    void BtnSysCloseClick(QObject* Sender);
    void Label10MouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                          int X, int Y);
    void ApplyBuiltInTexts();
    void SetRoundRegion();

    // Ends the modal loop; the close handler runs first, however the box was closed.
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void BindEvents();
};

// Creates the About box, puts its texts in place, shows it modally and frees it.
void ShowAboutBox();
