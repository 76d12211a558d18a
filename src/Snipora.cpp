#include "platform/Application.h"
#include "player/MediaPlayer.h"
#include "skin/SkinPictures.h"
#include "ui/StartWindow.h"
#include "ui/UnitVE3Zezeva.h"

#include <QIcon>
#include <QPixmap>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    snipora::TStartOptions options;
    try {
        options = snipora::ParseStartOptions(
            std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
    } catch (const snipora::TStartOptionError& error) {
        std::cerr << "Snipora: " << error.what() << "\nTry 'Snipora --help'.\n";
        return 2;
    }
    // Help and version need no window, so they work without a display.
    if (options.Help) {
        std::cout << snipora::StartHelpText();
        return 0;
    }
    if (options.Version) {
        std::cout << snipora::StartVersionText();
        return 0;
    }
    // Past a file size limit (ulimit -f) a clip's write then fails with "File too large" and the
    // window says so, instead of the process ending without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    // The program's own options are read above; Qt gets only the program's name.
    int ownNameOnly = argc > 0 ? 1 : 0;
    TApplication application(ownNameOnly, argv);
    application.SetTitle(QStringLiteral("Snipora"));
    application.setDesktopFileName(QStringLiteral("snipora"));
    application.setWindowIcon(QIcon(QPixmap::fromImage(snipora::Skin::AppIcon())));
    snipora::StartInLanguageFileMode = options.LanguageFiles;
    TFrmVE3Zezeva form(std::make_unique<TMediaPlayer>());
    application.SetMainForm(&form);
    form.show();
    snipora::StartWindow(form, options);
    return application.exec();
}
