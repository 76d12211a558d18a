/*
 * Builds, sets up and tears down the main window. The constructor creates the playback engine,
 * makes the window frameless, builds the controls and centres the window, then runs FormCreate
 * through CallHandler. FormCreate picks either the built-in texts or the language-file texts,
 * based on the global StartInLanguageFileMode flag, and then sets up the window mask, shadow,
 * genre list and disabled markers. Closing runs FormClose, which stops the poll timer, frees the
 * engine and shadow, and saves the language setting. The global FrmVE3Zezeva points at the live
 * window from construction until its destructor.
 */
#include "base/Version.h"
#include "engine/OrvoMp3.h"
#include "i18n/LanguageSetting.h"
#include "i18n/SystemLanguage.h"
#include "platform/Application.h"
#include "platform/Colors.h"
#include "platform/HandlerCall.h"
#include "platform/QtTranslations.h"
#include "platform/RoundRectRegion.h"
#include "platform/WindowMove.h"
#include "shadow/FormShadow.h"
#include "ui/UnitAbout.h"
#include "ui/UnitVE3Zezeva.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <filesystem>

// FormCreate reads this once; while it is false, the built-in texts are used and no language
// setting is loaded at start.
bool snipora::StartInLanguageFileMode = false;
TFrmVE3Zezeva* FrmVE3Zezeva = nullptr;

// Keeps everything up to and including the last '/', so "/opt/snipora/bin/snipora" gives
// "/opt/snipora/bin/", and a path with no slash gives "./"; the result always ends in a slash,
// which lets SetupMarkers append picture names directly.
std::string FolderOf(const std::string& programFile) {
    const std::size_t slash = programFile.rfind('/');
    return slash == std::string::npos ? std::string("./") : programFile.substr(0, slash + 1);
}

std::string GetAppDir() {
    // On Linux, /proc/self/exe links to the running program, and read_symlink throws
    // filesystem_error if the link cannot be read, so FormCreate fails at its first step.
    return FolderOf(std::filesystem::read_symlink("/proc/self/exe"));
}

TFrmVE3Zezeva::TFrmVE3Zezeva(std::unique_ptr<snipora::IMediaPlayer> player, QWidget* parent)
    : QWidget(parent) {
    // Set first, so the global already points at this window while FormCreate runs.
    FrmVE3Zezeva = this;
    // Made before the create handler, so a failing step there still leaves an engine to use.
    Mp3Engine = std::make_unique<TOrvoMP3>(std::move(player), "");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowSystemMenuHint);
    CreateControls();
    setAcceptDrops(true);
    // Moves the window's own centre onto the primary screen's centre, using the size
    // CreateControls left it with.
    move(QGuiApplication::primaryScreen()->geometry().center() - rect().center());
    // A failing step leaves the later ones undone, but the window still opens.
    CallHandler([this] { FormCreate(this); });
}

TFrmVE3Zezeva::~TFrmVE3Zezeva() {
    // Cleared only while it still points here, so a window that has since taken over the global
    // keeps it.
    if (FrmVE3Zezeva == this)
        FrmVE3Zezeva = nullptr;
}

void TFrmVE3Zezeva::FormCreate(QObject*) {
    AppDir = GetAppDir();
    UseBuiltInTexts = !snipora::StartInLanguageFileMode;
    if (UseBuiltInTexts) {
        ApplyBuiltInTexts();
    } else {
        LoadLanguageSetting(AppDir);
        // A stored index of 7 is replaced by the system language's index before it is applied.
        if (LanguageIndex == 7)
            LanguageIndex = SystemLanguageIndex();
        ApplyLanguage(LanguageIndex);
    }
    // These steps run after either text branch, so both modes get the same mask, shadow, genres
    // and markers.
    SetRoundRegion();
    Shadow = snipora::AttachShadow(this);
    QStringList genres;
    // The combo's item order follows Id3Genres, which is what lets ShowTagFields select a genre by
    // index.
    for (const char* genre : Id3Genres)
        genres.append(QString::fromLatin1(genre));
    RzComboBox1->AddItems(genres);
    // The markers start disabled, with their grey pictures, until a file opens; a missing picture
    // throws here only after the rest of the marker setup is done.
    SetupMarkers(false);
}

void TFrmVE3Zezeva::ApplyBuiltInTexts() {
    Label28->setVisible(false);
    Ms_Opening = QStringLiteral("正在打开......");
    Ms_Waiting = QStringLiteral("请稍等......");
    Ms_Error = QStringLiteral("错误");
    Ms_Mono = QStringLiteral("单声道");
    Ms_Stereo = QStringLiteral("立体声");
    Ms_Info = QStringLiteral("信息");
    Ms_NotMP3 = QStringLiteral("不是MP3文件");
    Ms_NotSaveName = QStringLiteral("请使用其他文件名，不能保存为：\r\n");
    Ms_NotSave = QStringLiteral("不能保存MP3文件");
    Ms_EmptySelection = QStringLiteral("选择区为空。请把结束点移到起始点之后再保存。");
    Ms_TextNotInCodePage =
        QStringLiteral("%s字段含有标签代码页无法保存的字符。要把这些字符替换为“?”后保存吗？");
    Ms_CommentCut =
        QStringLiteral("有音轨号时，标签只保存备注的前28个字节，“%s”将被截掉。仍要这样保存吗？");
    Ms_Failures = snipora::BuiltInFailureTexts();
    // The file dialogs and the buttons of the message boxes speak the window's language too.
    snipora::LoadQtTranslations(QStringLiteral("zh_CN"));

    QFont songti = font();
    songti.setFamily(QStringLiteral("宋体"));
    // The size is given in pixels, converted from 9 points; the four labels below get the same
    // family and size on their own fonts, keeping their other font attributes.
    songti.setPixelSize(PointsToPixels(9));
    setFont(songti);
    for (TLabel* label : {Label11, LabelStart, LabelEnd, Label25}) {
        QFont own = label->font();
        own.setFamily(QStringLiteral("宋体"));
        own.setPixelSize(PointsToPixels(9));
        label->setFont(own);
    }

    // The title is set only when the application object is a TApplication; otherwise this step is
    // skipped.
    if (auto* application = qobject_cast<TApplication*>(QCoreApplication::instance()))
        application->SetTitle(QStringLiteral("Snipora"));
    Label11->SetCaption(QStringLiteral("Snipora ") + QString::fromLatin1(snipora::Version));
    RzBmpButton2->SetHint(QStringLiteral("最小化"));
    RzBmpButton1->SetHint(QStringLiteral("关闭"));
    BtnPlayStart->setText(QStringLiteral("播 放"));
    BtnStop->setText(QStringLiteral("停 止"));
    LabelStart->SetCaption(QStringLiteral("起始点"));
    LabelEnd->SetCaption(QStringLiteral("结束点"));
    Label1->SetCaption(QStringLiteral("000:00:00.000"));
    Label25->SetCaption(Ms_Opening);
    TabSheet2->SetCaption(QStringLiteral("常规"));
    Label23->SetCaption(QStringLiteral("文件大小:"));
    Label13->SetCaption(QStringLiteral("编码:"));
    Label14->SetCaption(QStringLiteral("声道:"));
    Label15->SetCaption(QStringLiteral("频率:"));
    Label16->SetCaption(QStringLiteral("码率:"));
    Label17->SetCaption(QStringLiteral("播放时长:"));
    RzCheckBox1->setText(QStringLiteral("包含"));
    Label3->SetCaption(QStringLiteral("标题:"));
    Label4->SetCaption(QStringLiteral("艺术家:"));
    Label5->SetCaption(QStringLiteral("专辑:"));
    Label9->SetCaption(QStringLiteral("流派:"));
    Label8->SetCaption(QStringLiteral("音轨:"));
    Label6->SetCaption(QStringLiteral("年代:"));
    Label7->SetCaption(QStringLiteral("备注:"));
    ImageStart->SetHint(QStringLiteral("用鼠标拖动设定起始点"));
    ImageEnd->SetHint(QStringLiteral("用鼠标拖动设定结束点"));
    Label12->SetCaption(
        QStringLiteral("点击“打开”选择MP3文件，拖动①和②设定起止点，然后点击“保存”新MP3文件。"));

    using Face = TRzBmpButton::Face;
    // ImageList1 holds the faces in order: 0–1 Open up/hot, 2–4 Save up/hot/disabled, 5–6 About
    // up/hot.
    BtnOpenMp3->SetFace(Face::Up, ImageList1->GetBitmap(0));
    BtnOpenMp3->SetFace(Face::Hot, ImageList1->GetBitmap(1));
    BtnSaveMp3->SetFace(Face::Up, ImageList1->GetBitmap(2));
    BtnSaveMp3->SetFace(Face::Hot, ImageList1->GetBitmap(3));
    BtnSaveMp3->SetFace(Face::Disabled, ImageList1->GetBitmap(4));
    BtnAbout->SetFace(Face::Up, ImageList1->GetBitmap(5));
    BtnAbout->SetFace(Face::Hot, ImageList1->GetBitmap(6));
}

void TFrmVE3Zezeva::SetRoundRegion() {
    const QRect bounds = FS->geometry();
    // The mask is FS's geometry shifted one pixel right and down, with 9-pixel rounded corners.
    setMask(RoundRectRegion(bounds.left() + 1, bounds.top() + 1, bounds.right() + 1,
                            bounds.bottom() + 1, 9, 9));
}

void TFrmVE3Zezeva::closeEvent(QCloseEvent* event) {
    // The window closes even when its close handling fails; the error is still shown.
    CallHandler([this] { FormClose(this); });
    // Accepted after the handler whatever it did, so a failed FormClose never keeps the window
    // open.
    event->accept();
}

void TFrmVE3Zezeva::FormClose(QObject*) {
    // The poll must not tick into the freed engine while an error box keeps the loop running.
    TimerPos->SetEnabled(false);
    // After the reset Mp3Engine is null, so the timer stopped just above must not run again; the
    // shadow is deleted and its pointer nulled so nothing reaches it later.
    Mp3Engine.reset();
    delete Shadow;
    Shadow = nullptr;
    // In built-in text mode the setting is saved only through SaveLanguageSettingUnlessChosen; in
    // language-file mode it is always saved.
    if (UseBuiltInTexts)
        SaveLanguageSettingUnlessChosen(AppDir);
    else
        SaveLanguageSetting(AppDir);
}

void TFrmVE3Zezeva::Label10MouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int X,
                                     int Y) {
    // The press point is mapped from Label10's coordinates to global ones, so the move starts
    // where the mouse went down.
    StartWindowMove(this, Label10->mapToGlobal(QPoint(X, Y)));
}

void TFrmVE3Zezeva::RzBmpButton1Click(QObject*) {
    // close() goes through closeEvent, so FormClose's cleanup runs for this button too.
    close();
}

void TFrmVE3Zezeva::RzBmpButton2Click(QObject*) {
    if (auto* application = qobject_cast<TApplication*>(QCoreApplication::instance()))
        application->Minimize();
}

void TFrmVE3Zezeva::BtnAboutClick(QObject*) {
    ShowAboutBox();
}
