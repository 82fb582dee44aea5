#include "game/About.h"

#include <QDesktopServices>
#include <QFile>
#include <QKeyEvent>
#include <QPalette>
#include <QUrl>

#include "game/mainformcalls.h"
#include "game/misc.h"
#include "platform/dx/picturelist.h"
#include "platform/rtl/files.h"
#include "platform/vcl/application.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/image.h"
#include "platform/vcl/virtualkey.h"
#include "platform/vr/hotimage.h"

TfrmAbout* frmAbout = nullptr;

namespace {

constexpr int TitlePictureItem = 0;

std::function<void(const QString&)> HelpPageOpener;

// The credits name the libraries this build stands on.
const char* const Credits[] = {
    "V tomto programu bylo použito těchto komponent:",
    "Qt 6.4 (c) 2016-2022 The Qt Company Ltd. a přispěvatelé",
    "SDL 2 a SDL_mixer ",
    "(c) 1997-2023 Sam Lantinga a přispěvatelé",
};

void SetUpButton(vr::TVrHotImage* button, const QString& caption, const QString& hint)
{
    button->SetCaption(caption);
    button->SetHint(hint);
    button->SetFont(vcl::ArialPixels(11, true));
    button->SetFontColor(Qt::white);
    button->SetColor(Qt::black);
    button->SetColorEnter(Qt::red);
    button->SetHotRect(Qt::white, 2);
    button->SetTextAlignCenter();
}

QString CreditsText()
{
    QStringList lines;
    for (const char* line : Credits)
        lines << QString::fromUtf8(line);
    return lines.join(QLatin1Char('\n'));
}

void ShowMissingHelpWarning()
{
    vcl::Application::MessageBox(
        QStringLiteral("Při instalaci hry jste odznačili možnost nainstalování nápovědy.\r\r"
                       "Pokud chcete nápovědu zobrazit, musíte ji nejprve nainstalovat\r\r"
                       "Spusťte znovu instalátor a tentokrát zaškrtněte součást Nápověda."),
        QStringLiteral("Upozornění"), vcl::MB_ICONWARNING | vcl::MB_OK);
}

// No shell is involved: the desktop's opener gets the file's URL and is not waited for.
void ShowPage(const QString& path)
{
    if (HelpPageOpener)
        HelpPageOpener(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace

std::string HelpPagePath() { return misc::ProgramDir + "docs/sypano.html"; }

void OpenHelpPage()
{
    const std::string path = HelpPagePath();
    if (rtl::FileExists(path))
        ShowPage(QFile::decodeName(QByteArray::fromStdString(path)));
    else
        ShowMissingHelpWarning();
}

void SetHelpPageOpener(std::function<void(const QString& path)> opener)
{
    HelpPageOpener = std::move(opener);
}

TfrmAbout::TfrmAbout()
{
    setWindowTitle(QStringLiteral("O hře"));
    SetBorderless(true);
    SetBlackBackground();
    SetClientSize(300, 417);

    Image = new vcl::TImage(this);
    Image->setGeometry(0, 0, 300, 300);

    btnJakHrat = new vr::TVrHotImage(this);
    btnJakHrat->setGeometry(24, 312, 85, 25);
    SetUpButton(btnJakHrat, QStringLiteral("Jak hrát?"), QStringLiteral("Nápověda"));
    btnJakHrat->OnClick = [this] { btnJakHratClick(); };

    btnHrat = new vr::TVrHotImage(this);
    btnHrat->setGeometry(192, 312, 85, 25);
    SetUpButton(btnHrat, QStringLiteral("Hrát!"), QStringLiteral("Vstoupit / Vrátit se do hry"));
    btnHrat->OnClick = [this] { btnHratClick(); };

    // "MS Sans Serif" has no stand-in here; its nearest, "Arial", keeps each credit on its line.
    // The memo takes it from the window, so that it lays its text out once, in the face it
    // shows, and the first window needs no other face (the buttons set their own).
    setFont(vcl::ArialPixels(11));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setGeometry(0, 351, 300, 66);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFocusPolicy(Qt::StrongFocus);
    // Lime on black, set in the palette: a style sheet would bring the style-sheet machinery
    // into the first window for these two colours.
    QPalette colours = Memo1->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, QColor(0x00, 0xFF, 0x00));
    Memo1->setPalette(colours);
    Memo1->setPlainText(CreditsText());
    Memo1->installEventFilter(this);

    OnKeyDown = [this](int key) { vcl::Dispatch([this, key] { FormKeyDown(key); }); };
    OnShow = [this] { Memo1->setFocus(); };
    CenterOnDesktop();

    vcl::Dispatch([this] { FormCreate(); });
}

// The picture is taken once; later shows reuse it.
void TfrmAbout::FormCreate()
{
    Image->SetPicture(mainform::BasePicture(TitlePictureItem).Picture);
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const int vk = vcl::VirtualKeyOf(*static_cast<QKeyEvent*>(event));
        if (vk == vcl::VK_ESCAPE || vk == vcl::VK_RETURN) {
            vcl::Dispatch([this, vk] { FormKeyDown(vk); });
            return true;
        }
    }
    return vcl::TForm::eventFilter(watched, event);
}

void TfrmAbout::FormKeyDown(int Key)
{
    if (Key == vcl::VK_ESCAPE)
        Close();
    else if (Key == vcl::VK_RETURN)
        btnHratClick();
}

void TfrmAbout::btnJakHratClick() { OpenHelpPage(); }

void TfrmAbout::btnHratClick() { Close(); }
