// Draws the pictures that the help page shows, from the skin the game ships, so the page shows
// the blocks exactly as the game draws them.
//   sypano-docpictures <skin .qvs> <output folder>
// Writes blok-27.png .. blok-38.png (the special blocks), plny-kos.png (the full-bin mark) and
// ukazka.png (a play screen in the middle of a level).
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/dx/picturelist.h"

namespace {

enum SkinItem { Background = 0, LifeIcon = 1, Letters = 2, SpecialTiles = 3, FullBinMark = 4, Mask = 5 };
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

// A tile of block kind k (1..26 letters, 27..38 special blocks) at (x, y).
void DrawTile(const dx::PictureList& skin, QImage& surface, int kind, int x, int y)
{
    if (kind < FirstSpecialKind)
        skin.Draw(surface, Letters, x, y, kind - 1);
    else
        skin.Draw(surface, SpecialTiles, x, y, kind - FirstSpecialKind);
}

void DrawNumber(QImage& surface, int x, int y, int value)
{
    QPainter painter(&surface);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 128));
    painter.drawText(QRect(x, y, 100, 30), Qt::AlignLeft | Qt::AlignTop, QString::number(value));
}

// Level 3 of a word of six letters: the word half built in the bottom row, the next letter on
// its way, a medal and a letter in the left bin, an extra life in the right one.
QImage DrawSampleScreen(const dx::PictureList& skin)
{
    const char word[] = "SYPANO";
    const int length = 6;
    const int a = 15 * (12 - length);
    QImage surface(400, 300, QImage::Format_RGB32);
    surface.fill(Qt::black);
    skin.Draw(surface, Background, 0, 0, 0);
    skin.Draw(surface, Mask, a - 118, 0, 0);
    DrawNumber(surface, 277, 124, 1234);
    DrawNumber(surface, 277, 164, 87);
    DrawNumber(surface, 326, 220, 3);
    DrawNumber(surface, 277, 261, 5000);
    for (int i = 0; i < 3; ++i)
        skin.Draw(surface, LifeIcon, 275 + 22 * i, 200, 0);
    for (int i = 0; i < length; ++i)
        skin.Draw(surface, Letters, a + 42 + 15 * i, 275, word[i] - 'A');

    const int firstColumn = 12 - length;
    const struct {
        int column, row;
        char letter;
    } cells[] = {{0, 17, 'S'}, {1, 17, 'Y'}, {2, 17, 'P'}, {3, 17, 'A'}, {5, 17, 'O'}, {1, 16, 'K'}, {5, 16, 'E'}};
    for (const auto& cell : cells)
        DrawTile(skin, surface, cell.letter - 'A' + 1, 42 + 15 * (firstColumn + cell.column), 15 * cell.row);
    DrawTile(skin, surface, 36, a + 16, 226);           // gold in the left bin
    DrawTile(skin, surface, 'X' - 'A' + 1, a + 16, 211);
    DrawTile(skin, surface, 27, 233, 226);              // extra life in the right bin
    DrawTile(skin, surface, 'N' - 'A' + 1, 42 + 15 * (firstColumn + 4), 15 * 9);
    return surface;
}

void Save(const QImage& image, const QString& path)
{
    if (image.isNull() || !image.save(path, "PNG"))
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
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
            Save(DrawPattern(skin, SpecialTiles, k), out.filePath(name));
        }
        Save(DrawPattern(skin, FullBinMark, 0), out.filePath(QStringLiteral("plny-kos.png")));
        Save(DrawSampleScreen(skin), out.filePath(QStringLiteral("ukazka.png")));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
