/*
 * Checks NamedMutex, whose Location is a file that exists while an object of that name lives. A
 * second object with the same name is made without failing and shares the location, and the file
 * goes away only when the first object is destroyed. Each test saves XDG_RUNTIME_DIR, changes it,
 * and puts back the saved value at the end.
 */
#include "platform/rtl/files.h"
#include "platform/rtl/namedmutex.h"
#include "tests/support/tempfolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>

namespace {

TEST(NamedMutex, ExistsWhileHeldAndNeverStopsASecondCopy)
{
    TempFolder runtime;
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    setenv("XDG_RUNTIME_DIR", runtime.Path("").c_str(), 1);
    std::string location;
    {
        rtl::NamedMutex first("TalvosSypano1");
        location = first.Location();
        ASSERT_FALSE(location.empty());
        EXPECT_TRUE(rtl::FileExists(location));
        {
            // A second copy under the same name is built without failing and reports the same
            // location.
            rtl::NamedMutex second("TalvosSypano1");
            EXPECT_EQ(second.Location(), location);
        }
        EXPECT_TRUE(rtl::FileExists(location)); // the first copy still holds it
    }
    EXPECT_FALSE(rtl::FileExists(location));
    if (previous)
        setenv("XDG_RUNTIME_DIR", previous->c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

TEST(NamedMutex, FallsBackToSharedMemoryWithoutARuntimeFolder)
{
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::optional<std::string> previous = saved ? std::optional<std::string>(saved) : std::nullopt;
    unsetenv("XDG_RUNTIME_DIR");
    {
        rtl::NamedMutex mutex("Sypano/Test");
        // rfind with a start position of 0 is a starts-with test; the '/' in the name turns into
        // '_' in the location.
        EXPECT_EQ(mutex.Location().rfind("/Sypano_Test-", 0), 0u);
    }
    if (previous)
        setenv("XDG_RUNTIME_DIR", previous->c_str(), 1);
}

} // namespace
