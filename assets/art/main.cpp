// Draws the game's pictures and writes the picture collections:
//   sypano-art --out <data folder> [--png <folder>]
// --png also saves every picture and a few composed play screens for looking at.
#include "assets/art/collections.h"
#include "assets/art/mockframe.h"

#include "assets/collwriter/collection.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>
#include <exception>
#include <string>

namespace {

// Name is used for the collection file under skins/ and as the prefix of the PNG files.
struct Skin {
    const char* Name;
    art::SkinTheme Theme;
};

void SavePngs(const QString& folder, const QString& prefix,
              const std::vector<art::NamedPicture>& pictures)
{
    // mkpath also creates any missing parent folders. Each picture is saved as prefix-index.png,
    // for example new-0.png for the background.
    QDir().mkpath(folder);
    for (size_t i = 0; i < pictures.size(); ++i)
        pictures[i].Picture.save(folder + "/" + prefix + "-" + QString::number(i) + ".png");
}

int Run(const QString& outFolder, const QString& pngFolder)
{
    const auto screen = art::ScreenPictures();
    // Any exception from drawing, checking or saving propagates to main, which reports it.
    collwriter::SaveBytes((outFolder + "/screen.src").toStdString(), art::ScreenFile(screen));
    if (!pngFolder.isEmpty()) {
        SavePngs(pngFolder, "screen", screen);
        // Index 1 is the top list background in ScreenPictures' order.
        art::MockTopList(screen[1].Picture).save(pngFolder + "/screen-toplist-rows.png");
    }

    // The day theme is written as new.qvs and the night theme as noc.qvs.
    for (const Skin& skin : {Skin{"new", art::DayTheme()}, Skin{"noc", art::NightTheme()}}) {
        const auto pictures = art::SkinPictures(skin.Theme);
        collwriter::SaveBytes((outFolder + "/skins/" + skin.Name + ".qvs").toStdString(),
                              art::SkinFile(pictures));
        if (pngFolder.isEmpty())
            continue;
        SavePngs(pngFolder, skin.Name, pictures);
        // Mock screens are drawn for words of 1, 3, 5 and 12 letters.
        for (int length : {1, 3, 5, 12})
            art::MockFrame(pictures, length)
                .save(pngFolder + "/" + skin.Name + "-frame-L" + QString::number(length) + ".png");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Fonts and QPainter text need a GUI application object to exist.
    QGuiApplication app(argc, argv);
    QString outFolder;
    QString pngFolder;
    const QStringList args = app.arguments();
    // Options are read in pairs, in either order. A lone flag shifts the pairing; for example, "-v
    // --out d" leaves the output folder empty.
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--out")
            outFolder = args[i + 1];
        else if (args[i] == "--png")
            pngFolder = args[i + 1];
    }
    // The program exits with 2 on bad usage and with 1 when Run throws.
    if (outFolder.isEmpty()) {
        std::fprintf(stderr, "usage: sypano-art --out <data folder> [--png <folder>]\n");
        return 2;
    }
    try {
        return Run(outFolder, pngFolder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sypano-art: %s\n", e.what());
        return 1;
    }
}
