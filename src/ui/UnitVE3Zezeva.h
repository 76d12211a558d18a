#pragma once

#include "engine/MediaPlayerInterface.h"
#include "i18n/FailureText.h"
#include "i18n/TextMode.h"
#include "platform/BitBtn.h"
#include "platform/BmpButton.h"
#include "platform/CheckBox.h"
#include "platform/ComboBox.h"
#include "platform/ControlProperties.h"
#include "platform/Edit.h"
#include "platform/FileDialog.h"
#include "platform/Image.h"
#include "platform/ImageList.h"
#include "platform/Label.h"
#include "platform/MaskEdit.h"
#include "platform/PageControl.h"
#include "platform/Panel.h"
#include "platform/PopupMenu.h"
#include "platform/Timer.h"
#include "platform/TrackBar.h"
#include "ui/MarkerDrag.h"

#include <cstdint>
#include <memory>
#include <string>

class TOrvoMP3;
class TFormShadow;

namespace snipora {
// Set before the main window is created to start it with language files instead of the
// built-in texts.
extern bool StartInLanguageFileMode;
} // namespace snipora

class TFrmVE3Zezeva;
extern TFrmVE3Zezeva* FrmVE3Zezeva;

// The folder of the running program file.
std::string GetAppDir();
// The folder part of a program file's path, up to and including its last "/".
std::string FolderOf(const std::string& programFile);

// The main window.
class TFrmVE3Zezeva : public QWidget {
    Q_OBJECT
    SNIPORA_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)

public:
    // The engine plays through `player`: the program hands it the real one, tests a fake.
    explicit TFrmVE3Zezeva(std::unique_ptr<snipora::IMediaPlayer> player,
                           QWidget* parent = nullptr);
    ~TFrmVE3Zezeva() override;

    // Controls, in creation order: later ones lie above earlier ones.
    TImage* FS;
    TLabel* Label10;
    TLabel* Label11;
    TLabel* Label1;
    TLabel* Label12;
    TImage* ImageStart;
    TImage* ImageEnd;
    TImage* ImageFileState1;
    TImage* ImageFileState2;
    TLabel* LabelStart;
    TLabel* LabelEnd;
    TLabel* Label28;
    TRzBmpButton* RzBmpButton1;
    TRzBmpButton* RzBmpButton2;
    TRzBmpButton* BtnOpenMp3;
    TRzBmpButton* BtnSaveMp3;
    TRzBmpButton* BtnAbout;
    TRzTrackBar* TrackBarPos;
    TRzPageControl* RzPageControl1;
    TTabSheet* TabSheet2;
    TLabel* Label23;
    TLabel* Label13;
    TLabel* Label14;
    TLabel* Label15;
    TLabel* Label16;
    TLabel* Label17;
    TLabel* Label24;
    TLabel* Label18;
    TLabel* Label19;
    TLabel* Label20;
    TLabel* Label21;
    TLabel* Label22;
    TTabSheet* TabSheet1;
    TRzCheckBox* RzCheckBox1;
    TLabel* Label3;
    TRzEdit* RzEdit1;
    TLabel* Label4;
    TRzEdit* RzEdit2;
    TLabel* Label5;
    TRzEdit* RzEdit3;
    TLabel* Label9;
    TRzComboBox* RzComboBox1;
    TLabel* Label8;
    TRzEdit* RzEdit5;
    TLabel* Label6;
    TRzEdit* RzEdit6;
    TLabel* Label7;
    TRzEdit* RzEdit7;
    TRzBitBtn* BtnPlayStart;
    TRzBitBtn* BtnStop;
    TRzPanel* PanelState;
    TImage* Image1;
    TLabel* Label25;
    TRzMaskEdit* RzMaskEdit1;
    TRzMaskEdit* RzMaskEdit2;

    TOpenDialog* OpenDialog1;
    TSaveDialog* SaveDialog1;
    TTimer* TimerPos;
    TImageList* ImageList1;
    TPopupMenu* PopupMenuView;
    TMenuItem* PM_English;
    TMenuItem* PM_Spanish;
    TMenuItem* PM_German;
    TMenuItem* PM_Italian;
    TMenuItem* PM_French;

    std::unique_ptr<TOrvoMP3> Mp3Engine;
    TFormShadow* Shadow = nullptr;
    std::int64_t StartPoint = 0;
    std::int64_t EndPoint = 0;
    TMarkerDrag StartMarker;
    TMarkerDrag EndMarker;

    // The texts of the busy panel and the message boxes.
    QString Ms_Opening;
    QString Ms_Waiting;
    QString Ms_Mono;
    QString Ms_Stereo;
    QString Ms_Info;
    QString Ms_NotMP3;
    QString Ms_NotSaveName;
    QString Ms_Error;
    QString Ms_NotSave;
    QString Ms_EmptySelection;
    QString Ms_TextNotInCodePage;
    QString Ms_CommentCut;
    // Why a file was not saved or opened, in the window's language.
    snipora::TFailureTexts Ms_Failures;

    // Start-up and lifecycle.
    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender);
    void ApplyBuiltInTexts();
    void SetRoundRegion();
    void Label10MouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                          int X, int Y);
    void RzBmpButton1Click(QObject* Sender);
    void RzBmpButton2Click(QObject* Sender);
    void BtnAboutClick(QObject* Sender);

    // Selection markers and time fields.
    void SetupMarkers(bool Enabled);
    void MarkerToTime(int Marker);
    void TimeToMarker(int Marker, std::int64_t Time);
    void ImageStartMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                             int X, int Y);
    void ImageStartMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void ImageStartMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                           int X, int Y);
    void ImageEndMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                           int X, int Y);
    void ImageEndMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void ImageEndMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                         int X, int Y);
    void RzMaskEdit1Change(QObject* Sender);
    void TrackBarPosChange(QObject* Sender);

    // Opening a file.
    void BtnOpenMp3Click(QObject* Sender);
    // Opens a file chosen outside the Open dialog (command line, drop) as the dialog's choice.
    void OpenMp3File(const QString& path);
    void RzCheckBox1Click(QObject* Sender);

    // Saving the clip.
    void BtnSaveMp3Click(QObject* Sender);
    // The comment's room in the tag follows the track number.
    void RzEdit5Change(QObject* Sender);

    // Playback.
    void BtnPlayStartClick(QObject* Sender);
    void BtnStopClick(QObject* Sender);
    void TimerPosTimer(QObject* Sender);
    // 0 start point, 1 end point, 2 current position, -1 no playback.
    int ShowPlayStartDialog();
    void PlayFromStartTag();
    void PlayFromEndTag();
    void PlayFromCurrent();

    // Language choice.
    void ApplyLanguage(std::uint8_t Index);
    void LoadMessages(const std::string& Path);
    void Label28Click(QObject* Sender);
    void PM_EnglishClick(QObject* Sender);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateControls();
    void CreatePropertiesPage();
    void CreateTagPage();
    void CreateComponents();
    void SetTabOrder();
    void BindEvents();
    bool AgreeToUnheldTagText();
    bool AgreeToCutComment();
    void ShowFileTextsAgain();

    // The path of the file last chosen, shown at the foot of the window.
    QString ChosenPath;
};
