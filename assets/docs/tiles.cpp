// Draws the tiles that the help page shows, from the skin the game ships, so the page shows the
// blocks exactly as the game draws them.
//   sypano_doctiles <skin .qvs> <output folder>
// Writes blok-27.png .. blok-38.png (the special blocks) and plny-kos.png (the full-bin mark).
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/dx/picturelist.h"

namespace {

constexpr int SpecialTilesItem = 3;
constexpr int FullBinMarkItem = 4;
constexpr int FirstSpecialKind = 27;
constexpr int SpecialKinds = 12;

// The pattern drawn as the game draws it, colour key included, on the black of the play area.
QImage DrawPattern(const dx::PictureList& skin, int item, int pattern)
{
    const QRect rect = skin.Items(item).PatternRect(pattern);
    QImage surface(400, 300, QImage::Format_RGB32);
    surface.fill(Qt::black);
    skin.Draw(surface, item, 0, 0, pattern);
    return surface.copy(0, 0, rect.width(), rect.height());
}

void Save(const QImage& image, const QString& path)
{
    if (image.isNull() || !image.save(path, "PNG"))
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <skin .qvs> <output folder>\n", argv[0]);
        return 2;
    }
    try {
        dx::PictureList skin;
        skin.LoadFromFile(argv[1]);
        const QDir out(QString::fromLocal8Bit(argv[2]));
        if (!out.mkpath(QStringLiteral(".")))
            throw std::runtime_error(std::string("cannot create ") + argv[2]);
        for (int k = 0; k < SpecialKinds; ++k) {
            const QString name = QStringLiteral("blok-%1.png").arg(FirstSpecialKind + k);
            Save(DrawPattern(skin, SpecialTilesItem, k), out.filePath(name));
        }
        Save(DrawPattern(skin, FullBinMarkItem, 0), out.filePath(QStringLiteral("plny-kos.png")));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
