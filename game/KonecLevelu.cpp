/*
 * Builds and drives the end-of-level window. otevri resets it, then either tallies the bins and
 * shows the level's question, answers and points, or shows the mode's message with the X. It then
 * shows the window modally and, after game over, ends the game. MayClose is set by the setup or by
 * an answer click and is read by FormCloseQuery, so Esc, Enter and the X close the window only
 * once closing is allowed. A click on an answer scores when it is the correct one, recolours the
 * digits and pauses before closing.
 */
#include "game/KonecLevelu.h"

#include <chrono>
#include <thread>

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include "game/mainformcalls.h"
#include "game/misc.h"
#include "game/spravalevelu.h"
#include "game/toplist.h"
#include "platform/rtl/qcp1250.h"
#include "platform/vcl/application.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/virtualkey.h"
#include "platform/vr/digitgroup.h"
#include "platform/vr/hotimage.h"
#include "platform/vr/label.h"

TfrmKonecLevelu* frmKonecLevelu = nullptr;

namespace KonecLevelu {

// Cleared by Reset. It is set when a message is shown, when no answer is offered, or when an
// answer is clicked, and until then every close is refused.
bool MayClose = false;

namespace {

// Read by each answer click for its pause; SetAnswerPause changes it for every window at once.
int AnswerPauseMs = 1000;

const QColor Green(0, 128, 0);
const QColor Lime(0, 255, 0);
const QColor Yellow(255, 255, 0);
const QColor Silver(192, 192, 192);

bool IsQuestionMode(TEndLevelMode mode) { return mode == emQuestion || mode == emLastQuestion; }

struct ModeTexts {
    int sound;
    const char* title;
    const char* text;      // nullptr: the level's question
};

// Gives the sound number, title and text for each mode; a value outside the five cases gets sound
// 7 and empty texts.
ModeTexts TextsOf(TEndLevelMode mode)
{
    switch (mode) {
    case emQuestion: return {9, "Gratuluji! A teď otázka...", nullptr};
    case emGameOver: return {8, "Game Over", "Skončili jsme jasná zpráva..."};
    case emTooManyBlocks: return {7, "Ztratili jste život", "Móóóc kostek..."};
    case emTooFewBlocks: return {7, "Ztratili jste život", "Málo kostek..."};
    case emLastQuestion: return {10, "Gratuluji! A teď poslední otázka...", nullptr};
    }
    return {7, "", ""};
}

} // namespace

// SetUpQuestion calls this, so the bonus is added when the question is set up, before any answer
// is given.
void AddLevelBonus() { misc::AddToScore(misc::CurrentLevelRecord().LevelBonus); }

// A surface that cannot draw only keeps the screen as it is: the game ends all the same,
// since every caller expects it to be over afterwards.
void EndGame()
{
    mainform::SetDXTimerEnabled(false);
    mainform::SetPauseEnabled(false);
    mainform::ClearPlayArea();
    misc::CurrentLevel = 0;
    toplist::EnterTopList();
}

void otevri(TEndLevelMode Mode) { frmKonecLevelu->otevri(Mode); }

} // namespace KonecLevelu

TfrmKonecLevelu::TfrmKonecLevelu()
{
    setWindowTitle(QStringLiteral("Konec Levelu"));
    SetBorderless(true);
    SetBlackBackground();
    SetClientSize(311, 308);

    vrlTitulek = new vr::TVrLabel(this);
    vrlTitulek->setGeometry(8, 16, 289, 25);
    vrlTitulek->SetFont(vcl::ArialPixels(19, false));
    vrlTitulek->SetFontColor(QGuiApplication::palette().color(QPalette::WindowText));
    vrlTitulek->SetColorHighlight(Qt::red);
    vrlTitulek->SetColorShadow(Qt::red);
    vrlTitulek->SetBackground(Qt::black);

    lblText2 = new QLabel(this);
    lblText2->setGeometry(8, 48, 289, 73);
    lblText2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblText2->setWordWrap(true);
    lblText2->setFont(vcl::ArialPixels(15, true));
    // Silver on the window's black; the label fills no background of its own.
    QPalette silver = lblText2->palette();
    silver.setColor(QPalette::WindowText, QColor(192, 192, 192));
    lblText2->setPalette(silver);

    vhiCLose = new vr::TVrHotImage(this);
    vhiCLose->setGeometry(280, 0, 21, 21);
    vhiCLose->SetCaption(QStringLiteral("X"));
    vhiCLose->SetFont(vcl::ArialPixels(11, true));
    vhiCLose->SetFontColor(Qt::white);
    vhiCLose->SetTransparent(true);
    vhiCLose->SetHotRect(KonecLevelu::Yellow, 3);
    vhiCLose->OnClick = [this] { vhiCLoseClick(); };

    vdgBody = new vr::TVrDigitGroup(this);
    vdgBody->setGeometry(75, 264, 161, 35);
    vdgBody->SetDigits(5);
    vdgBody->SetDecimals(1);
    vdgBody->SetLeadingZero(false);
    vdgBody->SetPaletteLow(KonecLevelu::Green);
    vdgBody->SetPaletteHigh(KonecLevelu::Lime);
    vdgBody->SetOutlineColor(Qt::black);

    vhiOdpoved1 = new vr::TVrHotImage(this);
    vhiOdpoved2 = new vr::TVrHotImage(this);
    vhiOdpoved3 = new vr::TVrHotImage(this);
    vhiOdpoved4 = new vr::TVrHotImage(this);
    for (int k = 1; k <= 4; ++k) {
        vr::TVrHotImage* answer = Answer(k);
        // Answer rows start at y 128 and are 32 pixels apart, so answer 3 sits at 128 + 64 = 192.
        answer->setGeometry(0, 128 + 32 * (k - 1), 313, 21);
        answer->SetFont(vcl::ArialPixels(9, true));
        answer->SetFontColor(Qt::white);
        answer->SetColor(Qt::black);
        answer->SetColorEnter(vcl::clNavy);
        answer->SetHotRect(KonecLevelu::Yellow, 3);
        // All four buttons share one handler, which tells them apart by the button passed as
        // Sender.
        answer->OnClick = [this, answer] { vhiOdpoved1Click(answer); };
    }

    OnCloseQuery = [this](bool& CanClose) { FormCloseQuery(CanClose); };
    OnKeyDown = [this](int key) { vcl::Dispatch([this, key] { FormKeyDown(key); }); };
    CenterOnDesktop();
    Reset();
}

// Maps 1 to 4 onto the buttons; any other number gives nullptr, so a CorrectAnswer outside 1 to 4
// matches no clicked button.
vr::TVrHotImage* TfrmKonecLevelu::Answer(int k) const
{
    switch (k) {
    case 1: return vhiOdpoved1;
    case 2: return vhiOdpoved2;
    case 3: return vhiOdpoved3;
    case 4: return vhiOdpoved4;
    default: return nullptr;
    }
}

void TfrmKonecLevelu::SetAnswerPause(int milliseconds) { KonecLevelu::AnswerPauseMs = milliseconds; }

void TfrmKonecLevelu::otevri(TEndLevelMode Mode)
{
    // Reset comes first, so no shown answer, recoloured digit or set MayClose carries over from
    // the previous opening.
    Reset();
    if (KonecLevelu::IsQuestionMode(Mode)) {
        misc::TallyBins();
        SetUpQuestion(Mode);
    } else {
        SetUpMessage(Mode);
    }
    // ShowModal returns only after the window has closed, so EndGame runs once the game-over
    // message has been dismissed.
    ShowModal();
    if (Mode == emGameOver)
        KonecLevelu::EndGame();
}

void TfrmKonecLevelu::Reset()
{
    for (int k = 1; k <= 4; ++k)
        Answer(k)->hide();
    vdgBody->hide();
    // An answer click recolours the digits, so both palettes are restored here for the next
    // question.
    vdgBody->SetPaletteLow(KonecLevelu::Green);
    vdgBody->SetPaletteHigh(KonecLevelu::Lime);
    vhiCLose->hide();
    KonecLevelu::MayClose = false;
}

void TfrmKonecLevelu::SetText(const QString& text)
{
    lblText2->setText(text);
    lblText2->resize(289, 73);
}

// Hidden answers leave their rows empty; the others keep their own rows.
void TfrmKonecLevelu::SetUpQuestion(TEndLevelMode Mode)
{
    const TLevel& level = misc::CurrentLevelRecord();
    const KonecLevelu::ModeTexts texts = KonecLevelu::TextsOf(Mode);
    misc::PlaySoundEffect(texts.sound);
    vrlTitulek->SetCaption(QString::fromUtf8(texts.title));
    lblText2->setText(rtl::ToQString(level.Question));
    const std::string* answers[4] = {&level.Answer1, &level.Answer2, &level.Answer3, &level.Answer4};
    bool offered = false;
    for (int k = 1; k <= 4; ++k) {
        Answer(k)->SetCaption(rtl::ToQString(*answers[k - 1]));
        // An empty answer hides its button. For example, answers A, empty, C, empty show rows 1
        // and 3 and set offered.
        Answer(k)->setVisible(!answers[k - 1]->empty());
        offered = offered || !answers[k - 1]->empty();
    }
    vdgBody->SetValue(level.AnswerPoints);
    vdgBody->SetOutlineColor(Qt::black);
    vdgBody->show();
    lblText2->resize(289, 73);
    KonecLevelu::AddLevelBonus();
    // A level without any answer could never be left: let it close like a message.
    if (!offered) {
        vhiCLose->show();
        KonecLevelu::MayClose = true;
    }
}

void TfrmKonecLevelu::SetUpMessage(TEndLevelMode Mode)
{
    const KonecLevelu::ModeTexts texts = KonecLevelu::TextsOf(Mode);
    misc::PlaySoundEffect(texts.sound);
    vrlTitulek->SetCaption(QString::fromUtf8(texts.title));
    SetText(QString::fromUtf8(texts.text));
    vhiCLose->show();
    KonecLevelu::MayClose = true;
}

void TfrmKonecLevelu::vhiOdpoved1Click(vr::TVrHotImage* Sender)
{
    KonecLevelu::MayClose = true;
    const TLevel& level = misc::CurrentLevelRecord();
    // A correct answer adds AnswerPoints and turns the low palette black. A wrong one turns the
    // high palette green, the same as the low one.
    if (Sender == Answer(level.CorrectAnswer)) {
        misc::AddToScore(level.AnswerPoints);
        vdgBody->SetPaletteLow(Qt::black);
    } else {
        vdgBody->SetPaletteHigh(KonecLevelu::Green);
    }
    vdgBody->Redraw();
    // The colours stand for a moment; nothing else of the game is serviced meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(KonecLevelu::AnswerPauseMs));
    // FormCloseQuery allows this close because MayClose was set at the top.
    Close();
}

void TfrmKonecLevelu::vhiCLoseClick() { Close(); }

void TfrmKonecLevelu::FormKeyDown(int Key)
{
    // These keys only try to close, so during a question with answers the query refuses and the
    // window stays.
    if (Key == vcl::VK_ESCAPE || Key == vcl::VK_RETURN)
        Close();
}

void TfrmKonecLevelu::FormCloseQuery(bool& CanClose) { CanClose = KonecLevelu::MayClose; }
