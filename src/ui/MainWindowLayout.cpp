/*
 * Builds the main window's controls in code at fixed pixel positions over the 592x452 skin
 * background, then its non-visual components, its tab order and its event bindings. CreateControls
 * makes the visible controls in stacking order, so controls made later lie above the background
 * image and the title strip. It calls CreatePropertiesPage and CreateTagPage for the two tabs and
 * ends with CreateComponents, SetTabOrder and BindEvents, which refer to controls made before
 * them. Small helpers in the anonymous namespace give each control its object name, geometry and
 * shared style. BindEvents connects each signal through BindHandler to a lambda that calls the
 * form's matching method with the control as its sender.
 */
#include "platform/Colors.h"
#include "platform/HandlerCall.h"
#include "skin/SkinPictures.h"
#include "ui/UnitVE3Zezeva.h"

#include <QActionGroup>

#include <algorithm>
#include <vector>

namespace {

// Sets the size in pixels, converted from points by PointsToPixels, because every control here is
// placed in pixels.
QFont Face(const QString& family, int points, bool bold = false) {
    QFont font(family);
    font.setPixelSize(PointsToPixels(points));
    font.setBold(bold);
    return font;
}

// The window's standard font is 8-point Tahoma; only the title label and the language label use
// the bold form.
QFont Tahoma(bool bold = false) {
    return Face(QStringLiteral("Tahoma"), 8, bold);
}

// Returns the same control with its static type unchanged, so creating, naming and assigning fit
// in one expression.
template <typename Control> Control* Named(Control* control, const char* name) {
    control->setObjectName(QLatin1String(name));
    return control;
}

TLabel* NewLabel(QWidget* parent, const char* name, int left, int top, const QString& caption) {
    auto* label = Named(new TLabel(parent), name);
    label->move(left, top);
    label->SetCaption(caption);
    return label;
}

// A right-aligned auto-sized label is placed by its right edge.
TLabel* NewRightLabel(QWidget* parent, const char* name, int right, int top,
                      const QString& caption) {
    auto* label = Named(new TLabel(parent), name);
    label->SetRightAligned(true);
    // The x given is the label's right edge. Alignment is set before the caption, so Label23, for
    // example, ends at x 104 however long "File size:" becomes in another language.
    label->setGeometry(right, top, 0, 0);
    label->SetCaption(caption);
    return label;
}

// Captions opaque on white, as the property values sit on the white page.
TLabel* NewValueLabel(QWidget* parent, const char* name, int top) {
    // Every value label starts at x 116 with no caption, just right of the captions that end at x
    // 104.
    TLabel* label = NewLabel(parent, name, 116, top, QString());
    label->SetOpaque(Colors::White);
    return label;
}

TImage* NewImage(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* image = Named(new TImage(parent), name);
    image->setGeometry(left, top, width, height);
    return image;
}

TRzBmpButton* NewBmpButton(QWidget* parent, const char* name, int left, int top, int width,
                           int height) {
    auto* button = Named(new TRzBmpButton(parent), name);
    button->setGeometry(left, top, width, height);
    // Olive pixels of every face are left transparent, which matches the colour the skin paints
    // its button faces on.
    button->SetTransparentColor(Colors::Olive);
    return button;
}

using ButtonFace = TRzBmpButton::Face;

// The faces of a big button carry its caption: the designed English faces until a language
// file gives one in its language.
TRzBmpButton::FacePainter CaptionedFaces(QImage (*designed)(snipora::Skin::Face,
                                                            snipora::Skin::Captions),
                                         QImage (*captioned)(snipora::Skin::Face, const QString&),
                                         std::vector<ButtonFace> painted) {
    // Faces missing from `painted` give a null image. The face is converted by its number, so
    // TRzBmpButton::Face and Skin::Face must list Up, Hot and Disabled in the same order. An empty
    // caption, as before any language file gives one, selects the designed English face.
    return [=](ButtonFace face, const QString& caption) {
        if (std::find(painted.begin(), painted.end(), face) == painted.end())
            return QImage();
        const auto skinFace = static_cast<snipora::Skin::Face>(static_cast<int>(face));
        return caption.isEmpty() ? designed(skinFace, snipora::Skin::Captions::English)
                                 : captioned(skinFace, caption);
    };
}

// Every tag field is 21 pixels high, framed in the frame colour, and starts disabled.
TRzEdit* NewTagEdit(QWidget* parent, const char* name, int left, int top, int width,
                    int maxLength) {
    auto* edit = Named(new TRzEdit(parent), name);
    edit->setGeometry(left, top, width, 21);
    edit->SetFrameColor(Colors::Frame);
    edit->SetMaxLength(maxLength);
    edit->setEnabled(false);
    return edit;
}

// The mask covers 13 characters from hours to milliseconds ("000:00:00.000" is 3+1+2+1+2+1+3),
// matching the maximum length and the starting text. The colour drives both the font and the
// frame, so each field carries one colour.
TRzMaskEdit* NewTimeField(QWidget* parent, const char* name, int top, const QColor& colour) {
    auto* edit = Named(new TRzMaskEdit(parent), name);
    edit->setGeometry(288, top, 96, 21);
    edit->SetEditMask(QStringLiteral("000:00:00.000;1;_"));
    edit->SetMaxLength(13);
    edit->SetText(QStringLiteral("000:00:00.000"));
    edit->setFont(Tahoma());
    edit->SetFontColor(colour);
    edit->SetFrameColor(colour);
    edit->setEnabled(false);
    return edit;
}

TRzBitBtn* NewGlyphButton(QWidget* parent, const char* name, int left, const QString& caption,
                          const QImage& glyph) {
    auto* button = Named(new TRzBitBtn(parent), name);
    // Both glyph buttons share y 114 and an 88x48 size; only their x differs, 393 for play and 484
    // for stop.
    button->setGeometry(left, 114, 88, 48);
    button->setText(caption);
    button->SetGlyph(glyph);
    button->setEnabled(false);
    return button;
}

// Changes only the palette's Window role and keeps the widget's other palette colours.
void SetWindowColour(QWidget* widget, const QColor& colour) {
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, colour);
    widget->setPalette(colours);
}

} // namespace

void TFrmVE3Zezeva::CreateControls() {
    setObjectName(QStringLiteral("FrmVE3Zezeva"));
    // The fixed size equals the skin background, which FS covers in full.
    setFixedSize(592, 452);
    setFont(Tahoma());

    // FS is created first, so every later sibling is drawn above it.
    FS = NewImage(this, "FS", 0, 0, 592, 452);
    FS->SetPicture(snipora::Skin::MainBackground());

    // Label10 is a 592x105 strip over the title area with no caption. Its mouse-down goes to
    // Label10MouseDown, and the title buttons made later lie above it and take their own clicks.
    Label10 = Named(new TLabel(this), "Label10");
    Label10->SetAutoSize(false);
    Label10->setGeometry(0, 0, 592, 105);

    Label11 = NewLabel(this, "Label11", 12, 8, QString());
    Label11->setFont(Tahoma(true));
    Label11->SetFontColor(Colors::White);
    // This caption lasts only until ApplyLanguage writes the version text.
    Label11->SetCaption(QStringLiteral("Snipora  version 1.0"));

    // Label1's right edge at x 125 puts it just left of ImageStart at x 129.
    Label1 = NewRightLabel(this, "Label1", 125, 193, QStringLiteral("000:00:00.000"));

    Label12 = NewLabel(this, "Label12", 30, 431, QString());
    Label12->setFont(Tahoma());
    Label12->SetFontColor(Colors::White);
    // A long path must not run off the window's rounded edge.
    Label12->SetMaxWidth(550);

    // The markers sit just above the ends of the track bar, which spans x 128 to 577. Both are
    // transparent and disabled, and they are dragged through the mouse handlers bound in
    // BindEvents.
    ImageStart = NewImage(this, "ImageStart", 129, 173, 16, 16);
    ImageStart->SetHint(QStringLiteral("Drag to set start tag"));
    ImageEnd = NewImage(this, "ImageEnd", 560, 173, 16, 16);
    ImageEnd->SetHint(QStringLiteral("Drag to set end tag"));
    for (TImage* marker : {ImageStart, ImageEnd}) {
        marker->setCursor(Qt::PointingHandCursor);
        marker->SetTransparent(true);
        marker->setEnabled(false);
    }

    // Both file-state icons share the spot at (10, 430); ImageFileState1 starts hidden, so the
    // no-file icon shows first.
    ImageFileState1 = NewImage(this, "ImageFileState1", 10, 430, 16, 16);
    ImageFileState1->SetPicture(snipora::Skin::FileLoadedIcon());
    ImageFileState1->setVisible(false);
    ImageFileState2 = NewImage(this, "ImageFileState2", 10, 430, 16, 16);
    ImageFileState2->SetPicture(snipora::Skin::NoFileIcon());

    // Both tag labels end at x 283, just left of the time fields at x 288, and are coloured like
    // them: green for the start and red for the end.
    LabelStart = NewRightLabel(this, "LabelStart", 283, 120, QString());
    LabelStart->setFont(Tahoma());
    LabelStart->SetFontColor(Colors::Green);
    LabelStart->SetCaption(QStringLiteral("Start tag"));
    LabelStart->setEnabled(false);
    LabelEnd = NewRightLabel(this, "LabelEnd", 283, 144, QString());
    LabelEnd->setFont(Tahoma());
    LabelEnd->SetFontColor(Colors::Red);
    LabelEnd->SetCaption(QStringLiteral("End tag"));
    LabelEnd->setEnabled(false);

    // A right edge of x 505 keeps the language label clear of the minimize button, which starts at
    // x 513.
    Label28 = NewRightLabel(this, "Label28", 505, 8, QString());
    Label28->setFont(Tahoma(true));
    Label28->SetFontColor(Colors::White);
    Label28->SetCaption(QStringLiteral(">> Language"));
    Label28->setCursor(Qt::PointingHandCursor);

    // Close at x 540 and minimize at x 513, 27 wide, meet edge to edge (513 + 27 = 540), and both
    // lie within the title strip.
    RzBmpButton1 = NewBmpButton(this, "RzBmpButton1", 540, 1, 40, 20);
    RzBmpButton1->SetFace(TRzBmpButton::Face::Up,
                          snipora::Skin::CloseButtonFace(snipora::Skin::Face::Up));
    RzBmpButton1->SetFace(TRzBmpButton::Face::Hot,
                          snipora::Skin::CloseButtonFace(snipora::Skin::Face::Hot));
    RzBmpButton1->SetHint(QStringLiteral("Close"));
    RzBmpButton2 = NewBmpButton(this, "RzBmpButton2", 513, 1, 27, 20);
    RzBmpButton2->SetFace(TRzBmpButton::Face::Up,
                          snipora::Skin::MinimizeButtonFace(snipora::Skin::Face::Up));
    RzBmpButton2->SetFace(TRzBmpButton::Face::Hot,
                          snipora::Skin::MinimizeButtonFace(snipora::Skin::Face::Hot));
    RzBmpButton2->SetHint(QStringLiteral("Minimize"));
    // With no focus policy, clicking a title button leaves keyboard focus where it was.
    for (TRzBmpButton* titleButton : {RzBmpButton1, RzBmpButton2})
        titleButton->setFocusPolicy(Qt::NoFocus);

    // The three big buttons take their faces from CaptionedFaces. Only the save button lists a
    // Disabled face, and it is also the only one that starts disabled.
    BtnOpenMp3 = NewBmpButton(this, "BtnOpenMp3", 187, 34, 64, 64);
    BtnOpenMp3->SetFacePainter(CaptionedFaces(snipora::Skin::OpenButtonFace,
                                              snipora::Skin::OpenButtonFace,
                                              {ButtonFace::Up, ButtonFace::Hot}));
    BtnOpenMp3->SetCaptionMargin(42);
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(15);
    arial.setBold(true);
    BtnOpenMp3->setFont(arial);
    QPalette navy = BtnOpenMp3->palette();
    navy.setColor(QPalette::ButtonText, Colors::Navy);
    BtnOpenMp3->setPalette(navy);

    BtnSaveMp3 = NewBmpButton(this, "BtnSaveMp3", 267, 34, 64, 64);
    BtnSaveMp3->SetFacePainter(
        CaptionedFaces(snipora::Skin::SaveButtonFace, snipora::Skin::SaveButtonFace,
                       {ButtonFace::Up, ButtonFace::Hot, ButtonFace::Disabled}));
    BtnSaveMp3->setEnabled(false);

    BtnAbout = NewBmpButton(this, "BtnAbout", 515, 34, 64, 64);
    BtnAbout->SetFacePainter(CaptionedFaces(snipora::Skin::AboutButtonFace,
                                            snipora::Skin::AboutButtonFace,
                                            {ButtonFace::Up, ButtonFace::Hot}));

    // The position bar runs from 0 to 100 and starts disabled; its thumbs come from a 54x18 strip
    // of three 18x18 thumbs.
    TrackBarPos = Named(new TRzTrackBar(this), "TrackBarPos");
    TrackBarPos->setGeometry(128, 189, 449, 20);
    TrackBarPos->setRange(0, 100);
    TrackBarPos->setValue(0);
    TrackBarPos->SetThumbStrip(snipora::Skin::TrackThumb());
    TrackBarPos->SetTrack(8, 4, Colors::White, Colors::Frame);
    SetWindowColour(TrackBarPos, Colors::White);
    TrackBarPos->setEnabled(false);

    // Both pages must exist before TabSheet2 is made the active page.
    RzPageControl1 = Named(new TRzPageControl(this), "RzPageControl1");
    RzPageControl1->setGeometry(21, 225, 553, 184);
    RzPageControl1->SetTabStripWidth(23);
    RzPageControl1->SetFlatColor(Colors::Frame);
    SetWindowColour(RzPageControl1, Colors::White);
    CreatePropertiesPage();
    CreateTagPage();
    RzPageControl1->SetActivePage(TabSheet2);

    BtnPlayStart = NewGlyphButton(this, "BtnPlayStart", 393, QStringLiteral("&Play"),
                                  snipora::Skin::PlayGlyph());
    BtnStop =
        NewGlyphButton(this, "BtnStop", 484, QStringLiteral("&Stop"), snipora::Skin::StopGlyph());

    // The busy panel holds the busy plate and its caption and stays hidden until ShowBusyPanel
    // sets a caption and shows it.
    PanelState = Named(new TRzPanel(this), "PanelState");
    PanelState->setGeometry(201, 201, 190, 50);
    PanelState->SetColor(Colors::White);
    Image1 = NewImage(PanelState, "Image1", 0, 0, 190, 50);
    Image1->SetPicture(snipora::Skin::BusyPlate());
    Label25 = NewLabel(PanelState, "Label25", 32, 19, QString());
    Label25->setFont(Tahoma());
    Label25->SetFontColor(Colors::White);
    Label25->SetCaption(QStringLiteral("Opening......"));
    PanelState->setVisible(false);

    // Green marks the start field and red the end field, matching LabelStart and LabelEnd beside
    // them.
    RzMaskEdit1 = NewTimeField(this, "RzMaskEdit1", 116, Colors::Green);
    RzMaskEdit2 = NewTimeField(this, "RzMaskEdit2", 140, Colors::Red);

    // These run last because the tab order and the bindings refer to controls made above,
    // including those on the pages.
    CreateComponents();
    SetTabOrder();
    BindEvents();
}

void TFrmVE3Zezeva::CreatePropertiesPage() {
    // Captions end at x 104 and values start at x 116, one row every 26 to 28 pixels from y 16
    // down to 154.
    TabSheet2 = Named(new TTabSheet(RzPageControl1), "TabSheet2");
    TabSheet2->SetCaption(QStringLiteral("Standard"));
    Label23 = NewRightLabel(TabSheet2, "Label23", 104, 16, QStringLiteral("File size:"));
    Label13 = NewRightLabel(TabSheet2, "Label13", 104, 42, QStringLiteral("Encoding:"));
    Label14 = NewRightLabel(TabSheet2, "Label14", 104, 70, QStringLiteral("Channel:"));
    Label15 = NewRightLabel(TabSheet2, "Label15", 104, 98, QStringLiteral("SampleRate:"));
    Label16 = NewRightLabel(TabSheet2, "Label16", 104, 126, QStringLiteral("Bitrate:"));
    Label17 = NewRightLabel(TabSheet2, "Label17", 104, 154, QStringLiteral("Length:"));
    Label24 = NewValueLabel(TabSheet2, "Label24", 16);
    Label18 = NewValueLabel(TabSheet2, "Label18", 42);
    Label19 = NewValueLabel(TabSheet2, "Label19", 70);
    Label20 = NewValueLabel(TabSheet2, "Label20", 98);
    Label21 = NewValueLabel(TabSheet2, "Label21", 126);
    Label22 = NewValueLabel(TabSheet2, "Label22", 154);
}

void TFrmVE3Zezeva::CreateTagPage() {
    // Captions end at x 96 and fields start at x 104; each field's top is 4 pixels above its
    // caption's top.
    TabSheet1 = Named(new TTabSheet(RzPageControl1), "TabSheet1");
    TabSheet1->SetCaption(QStringLiteral("ID3Tags V1"));

    RzCheckBox1 = Named(new TRzCheckBox(TabSheet1), "RzCheckBox1");
    RzCheckBox1->setGeometry(104, 14, 105, 17);
    RzCheckBox1->setText(QStringLiteral("Include"));
    RzCheckBox1->SetFrameColor(Colors::Frame);
    RzCheckBox1->setEnabled(false);

    Label3 = NewRightLabel(TabSheet1, "Label3", 96, 42, QStringLiteral("Title:"));
    // Title, artist and comment take 30 characters and the year takes 4, as in the fixed fields of
    // an ID3v1 tag.
    RzEdit1 = NewTagEdit(TabSheet1, "RzEdit1", 104, 38, 369, 30);
    Label4 = NewRightLabel(TabSheet1, "Label4", 96, 70, QStringLiteral("Artist:"));
    RzEdit2 = NewTagEdit(TabSheet1, "RzEdit2", 104, 66, 369, 30);
    Label5 = NewRightLabel(TabSheet1, "Label5", 96, 98, QStringLiteral("Album:"));
    RzEdit3 = NewTagEdit(TabSheet1, "RzEdit3", 104, 94, 369, 0);
    Label9 = NewRightLabel(TabSheet1, "Label9", 96, 126, QStringLiteral("Genre:"));

    RzComboBox1 = Named(new TRzComboBox(TabSheet1), "RzComboBox1");
    RzComboBox1->setGeometry(104, 122, 133, 21);
    RzComboBox1->SetFrameColor(Colors::Frame);
    RzComboBox1->SetItemHeight(13);
    RzComboBox1->setEnabled(false);

    Label8 = NewRightLabel(TabSheet1, "Label8", 329, 126, QStringLiteral("TrackNumber:"));
    RzEdit5 = NewTagEdit(TabSheet1, "RzEdit5", 336, 122, 49, 3);
    Label6 = NewRightLabel(TabSheet1, "Label6", 425, 126, QStringLiteral("Year:"));
    RzEdit6 = NewTagEdit(TabSheet1, "RzEdit6", 432, 122, 41, 4);
    Label7 = NewRightLabel(TabSheet1, "Label7", 96, 154, QStringLiteral("Comment:"));
    RzEdit7 = NewTagEdit(TabSheet1, "RzEdit7", 104, 150, 369, 30);
}

void TFrmVE3Zezeva::CreateComponents() {
    OpenDialog1 = Named(new TOpenDialog(this), "OpenDialog1");
    OpenDialog1->Filter = QStringLiteral("MP3(*.mp3)|*.mp3");
    OpenDialog1->FilterIndex = 0;
    OpenDialog1->Title = QStringLiteral("Open MP3 file");

    SaveDialog1 = Named(new TSaveDialog(this), "SaveDialog1");
    SaveDialog1->DefaultExt = QStringLiteral(".mp3");
    SaveDialog1->Filter = QStringLiteral("MP3(*.mp3)|*.mp3");
    SaveDialog1->FilterIndex = 0;
    SaveDialog1->Title = QStringLiteral("Save Mp3 file");
    SaveDialog1->OverwritePrompt = true;

    // TimerPos starts off; once enabled, it calls TimerPosTimer once a second.
    TimerPos = Named(new TTimer(this), "TimerPos");
    TimerPos->SetEnabled(false);
    TimerPos->SetInterval(1000);

    // The seven faces have Chinese captions and are added in a fixed order: open Up and Hot, save
    // Up, Hot and Disabled, then about Up and Hot, which gives them indices 0 to 6.
    ImageList1 = Named(new TImageList(this, 64, 64), "ImageList1");
    using snipora::Skin::Captions;
    using snipora::Skin::Face;
    ImageList1->Add(snipora::Skin::OpenButtonFace(Face::Up, Captions::Chinese));
    ImageList1->Add(snipora::Skin::OpenButtonFace(Face::Hot, Captions::Chinese));
    ImageList1->Add(snipora::Skin::SaveButtonFace(Face::Up, Captions::Chinese));
    ImageList1->Add(snipora::Skin::SaveButtonFace(Face::Hot, Captions::Chinese));
    ImageList1->Add(snipora::Skin::SaveButtonFace(Face::Disabled, Captions::Chinese));
    ImageList1->Add(snipora::Skin::AboutButtonFace(Face::Up, Captions::Chinese));
    ImageList1->Add(snipora::Skin::AboutButtonFace(Face::Hot, Captions::Chinese));

    PopupMenuView = Named(new TPopupMenu(this), "PopupMenuView");
    // Each item's Tag is its language index, which PM_EnglishClick passes to ApplyLanguage. The
    // tags 0 to 4 match the order of the items and of the Qt language codes in ApplyLanguage.
    const auto newItem = [this](const char* name, const char* caption, int tag) {
        auto* item = Named(new TMenuItem(PopupMenuView), name);
        item->setText(QLatin1String(caption));
        item->Tag = tag;
        item->RadioItem = true;
        return item;
    };
    PM_English = newItem("PM_English", "English", 0);
    PM_Spanish = newItem("PM_Spanish", "Spanish", 1);
    PM_German = newItem("PM_German", "German", 2);
    PM_Italian = newItem("PM_Italian", "Italian", 3);
    PM_French = newItem("PM_French", "French", 4);
    // The menu draws radio marks only for an exclusive group; the items still decide their
    // marks themselves.
    auto* radioGroup = new QActionGroup(PopupMenuView);
    // ExclusiveOptional still unchecks the other items when one is checked, but it also lets the
    // checked item be unchecked, leaving none marked.
    radioGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (TMenuItem* item : {PM_English, PM_Spanish, PM_German, PM_Italian, PM_French})
        radioGroup->addAction(item);
    // English stays marked until ApplyLanguage marks the chosen item.
    PM_English->SetChecked(true);
}

void TFrmVE3Zezeva::SetTabOrder() {
    // The chain runs from the time fields and play buttons through the tag page to the big buttons
    // at the top; only the order given here counts.
    QWidget* const chain[] = {RzMaskEdit1,    RzMaskEdit2, BtnPlayStart, BtnStop, TrackBarPos,
                              RzPageControl1, RzCheckBox1, RzEdit1,      RzEdit2, RzEdit3,
                              RzComboBox1,    RzEdit5,     RzEdit6,      RzEdit7, BtnOpenMp3,
                              BtnSaveMp3,     BtnAbout};
    // Starting at 1 links each entry to the one before it, so 17 entries give 16 links.
    for (std::size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void TFrmVE3Zezeva::BindEvents() {
    // Every handler receives the control that raised it as its sender, which is the argument the
    // form's event methods take.
    BindHandler(Label10, &TLabel::MouseDown, this,
                [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                    Label10MouseDown(Label10, button, shift, x, y);
                });
    BindHandler(RzBmpButton1, &QAbstractButton::clicked, this,
                [this] { RzBmpButton1Click(RzBmpButton1); });
    BindHandler(RzBmpButton2, &QAbstractButton::clicked, this,
                [this] { RzBmpButton2Click(RzBmpButton2); });
    BindHandler(BtnAbout, &QAbstractButton::clicked, this, [this] { BtnAboutClick(BtnAbout); });
    BindHandler(BtnOpenMp3, &QAbstractButton::clicked, this,
                [this] { BtnOpenMp3Click(BtnOpenMp3); });
    BindHandler(BtnSaveMp3, &QAbstractButton::clicked, this,
                [this] { BtnSaveMp3Click(BtnSaveMp3); });

    BindHandler(ImageStart, &TImage::MouseDown, this,
                [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                    ImageStartMouseDown(ImageStart, button, shift, x, y);
                });
    BindHandler(ImageStart, &TImage::MouseMove, this,
                [this](Qt::KeyboardModifiers shift, int x, int y) {
                    ImageStartMouseMove(ImageStart, shift, x, y);
                });
    BindHandler(ImageStart, &TImage::MouseUp, this,
                [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                    ImageStartMouseUp(ImageStart, button, shift, x, y);
                });
    BindHandler(ImageEnd, &TImage::MouseDown, this,
                [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                    ImageEndMouseDown(ImageEnd, button, shift, x, y);
                });
    BindHandler(ImageEnd, &TImage::MouseMove, this,
                [this](Qt::KeyboardModifiers shift, int x, int y) {
                    ImageEndMouseMove(ImageEnd, shift, x, y);
                });
    BindHandler(ImageEnd, &TImage::MouseUp, this,
                [this](Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
                    ImageEndMouseUp(ImageEnd, button, shift, x, y);
                });

    BindHandler(TrackBarPos, &TRzTrackBar::Change, this,
                [this] { TrackBarPosChange(TrackBarPos); });
    BindHandler(RzMaskEdit1, &TRzEdit::Change, this, [this] { RzMaskEdit1Change(RzMaskEdit1); });
    // Both time fields share RzMaskEdit1Change; only the sender passed differs.
    BindHandler(RzMaskEdit2, &TRzEdit::Change, this, [this] { RzMaskEdit1Change(RzMaskEdit2); });
    BindHandler(RzEdit5, &TRzEdit::Change, this, [this] { RzEdit5Change(RzEdit5); });
    BindHandler(BtnPlayStart, &QAbstractButton::clicked, this,
                [this] { BtnPlayStartClick(BtnPlayStart); });
    BindHandler(BtnStop, &QAbstractButton::clicked, this, [this] { BtnStopClick(BtnStop); });
    BindHandler(TimerPos, &TTimer::Timer, this, [this] { TimerPosTimer(TimerPos); });
    BindHandler(RzCheckBox1, &TRzCheckBox::Click, this, [this] { RzCheckBox1Click(RzCheckBox1); });
    BindHandler(Label28, &TLabel::Click, this, [this] { Label28Click(Label28); });
    // Each language item calls PM_EnglishClick with itself, and that method applies the language
    // in the item's Tag only when it differs from the current one.
    for (TMenuItem* item : {PM_English, PM_Spanish, PM_German, PM_Italian, PM_French})
        BindHandler(item, &TMenuItem::Click, this, [this, item] { PM_EnglishClick(item); });
}
