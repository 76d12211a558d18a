#include "platform/Application.h"
#include "skin/SkinPictures.h"
#include "ui/UnitVE3Zezeva.h"

#include <QIcon>
#include <QPixmap>

#include <string_view>

int main(int argc, char** argv) {
    // Built-in texts unless asked for language files; nothing else is read from the command
    // line, and only the program's own name reaches the application object.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--language-files")
            snipora::StartInLanguageFileMode = true;
    int ownNameOnly = argc > 0 ? 1 : 0;
    TApplication application(ownNameOnly, argv);
    application.SetTitle(QStringLiteral("Snipora"));
    application.setDesktopFileName(QStringLiteral("snipora"));
    application.setWindowIcon(QIcon(QPixmap::fromImage(Skin::AppIcon())));
    TFrmVE3Zezeva form;
    application.SetMainForm(&form);
    form.show();
    return application.exec();
}
