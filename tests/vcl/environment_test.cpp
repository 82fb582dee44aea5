// The environment set before the application object: each setting only where the user made none.
#include <gtest/gtest.h>

#include "platform/vcl/environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

namespace {

// Sets or clears a variable for one test, and puts back what was there.
class ScopedVariable {
public:
    // Records whether the variable was set, and its old value, before applying the new one. The
    // destructor can then restore either that value or the unset state. A variable set to empty
    // text is kept apart from one that is not set.
    ScopedVariable(const char* name, std::optional<QByteArray> value)
        : name_(name), saved_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        Set(value);
    }
    ~ScopedVariable() { Set(saved_); }

private:
    void Set(const std::optional<QByteArray>& value)
    {
        if (value)
            qputenv(name_, *value);
        else
            qunsetenv(name_);
    }
    const char* name_;
    std::optional<QByteArray> saved_;
};

// Returns nullopt for an unset variable, which qgetenv alone cannot tell apart from an empty
// value.
std::optional<QByteArray> Value(const char* name)
{
    return qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
}

TEST(Environment, ImagesGoOverTheConnectionUnlessTheUserChoseOtherwise)
{
    {
        ScopedVariable unset("QT_XCB_NO_MITSHM", std::nullopt);
        vcl::PreferPlainImageTransfer();
        EXPECT_EQ(Value("QT_XCB_NO_MITSHM"), QByteArray("1"));
    }
    ScopedVariable chosen("QT_XCB_NO_MITSHM", QByteArray("0"));
    vcl::PreferPlainImageTransfer();
    EXPECT_EQ(Value("QT_XCB_NO_MITSHM"), QByteArray("0"));
}

TEST(Environment, NoSessionBusIsLaunchedWhereThereIsNoneToJoin)
{
    QTemporaryDir withBus;
    QTemporaryDir withoutBus;
    ASSERT_TRUE(withBus.isValid() && withoutBus.isValid());
    // Creates an empty file named bus in one runtime folder only. The third case then expects the
    // address to stay unset, while a runtime folder without that file gets the disabled address.
    QFile socket(withBus.filePath(QStringLiteral("bus")));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();

    struct Case {
        const char* what;
        std::optional<QByteArray> address;
        std::optional<QByteArray> runtimeDir;
        std::optional<QByteArray> expected;
    };
    const std::vector<Case> cases = {
        {"no address, no runtime folder", std::nullopt, std::nullopt, QByteArray("disabled:")},
        {"no address, no bus in the runtime folder", std::nullopt, withoutBus.path().toLocal8Bit(),
         QByteArray("disabled:")},
        {"the runtime folder's bus is joined", std::nullopt, withBus.path().toLocal8Bit(), std::nullopt},
        {"an address given stays", QByteArray("unix:path=/run/user/1000/bus"), std::nullopt,
         QByteArray("unix:path=/run/user/1000/bus")},
    };
    for (const Case& c : cases) {
        // Both variables are restored at the end of each iteration, so no case sees the
        // environment a previous case or SkipMissingSessionBus left behind.
        ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", c.address);
        ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtimeDir);
        vcl::SkipMissingSessionBus();
        EXPECT_EQ(Value("DBUS_SESSION_BUS_ADDRESS"), c.expected) << c.what;
    }
}

} // namespace
