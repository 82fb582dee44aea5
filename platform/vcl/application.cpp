#include "platform/vcl/application.h"

#include "platform/rtl/qcp1250.h"
#include "platform/vcl/environment.h"
#include "platform/vcl/menubaricons.h"
#include "platform/vcl/startupmessages.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>
#include <thread>

namespace vcl {

namespace {

QString& TitleText()
{
    static QString title;
    return title;
}

// Exceptions that escape a handler anyway (from a timer, a paint, a queued call) end here,
// so none crosses Qt's event loop and the program goes on.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& e) {
            Application::ShowException(e);
        } catch (...) {
            Application::ShowException(std::runtime_error("Unknown exception"));
        }
        return false;
    }
};

void LoadCzechTexts(QCoreApplication& app)
{
    auto translator = std::make_unique<QTranslator>(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (translator->load(QStringLiteral("qtbase_cs"), folder))
        QCoreApplication::installTranslator(translator.release());
}

// File names in error texts are the system's UTF-8; texts taken from the data are
// Windows-1250 bytes.
QString MessageOf(const std::exception& e)
{
    return rtl::SystemTextToQString(e.what());
}

// Not destroyed by a static destructor: Qt's own statics may be gone by then.
QApplication* ownApplication = nullptr;

} // namespace

// The windows are laid out by pixel for "Arial" and "MS Sans Serif"; Liberation Sans has
// Arial's metrics and stands in for both (fontconfig alone would pick a wider face for the
// second).
static void MapWindowsFonts()
{
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

// The first text laid out reads the fonts of the system through fontconfig, on the main thread
// before the first window can be shown. Reading them on a thread of their own while the windows
// are being built takes that off the way: Qt's font database is thread-safe, and a lookup on
// the main thread waits for the reading to end.
class FontDatabaseReader {
public:
    void Start()
    {
        if (!worker_.joinable())
            worker_ = std::thread([] { QFontDatabase::families(); });
    }
    void Wait()
    {
        if (worker_.joinable())
            worker_.join();
    }
    ~FontDatabaseReader() { Wait(); }

private:
    std::thread worker_;
};

static FontDatabaseReader& FontReader()
{
    static FontDatabaseReader reader;
    return reader;
}

void Application::Initialize(int& argc, char** argv)
{
    if (!QCoreApplication::instance()) {
        PreferPlainImageTransfer();
        SkipMissingSessionBus();
        HoldStartupMessages(argc > 0 ? argv[0] : nullptr);
        ownApplication = new GuardedApplication(argc, argv);
        PassStartupMessages();
        DeferStyleIconsUntilDrawn();
    }
    LoadCzechTexts(*QCoreApplication::instance());
    MapWindowsFonts();
    FontReader().Start();
    if (TitleText().isEmpty() && argc > 0)
        SetTitle(QFileInfo(QString::fromLocal8Bit(argv[0])).completeBaseName());
}

int Application::Run()
{
    return QApplication::exec();
}

void Application::Finalize()
{
    FontReader().Wait();
    delete ownApplication;
    ownApplication = nullptr;
}

void Application::SetTitle(const QString& title)
{
    TitleText() = title;
}

QString Application::Title()
{
    return TitleText();
}

QString Application::ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void Application::ShowException(const std::exception& e)
{
    MessageBox(ErrorBoxText(MessageOf(e)), Title(), MB_OK | MB_ICONERROR);
}

} // namespace vcl
