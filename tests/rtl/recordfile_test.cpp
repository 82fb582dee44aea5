/*
 * Tests RecordFile, which opens a path with Reset (read-write, or read-only if asked) or Rewrite,
 * and moves fixed-size records with Read and Write. Each failure raises rtl::EInOutError, whose
 * ErrorCode and text are compared here. Failing steps run inside IOErrorOf, so each result is a
 * pair that can be compared at once. Files are made in a TempFolder and are then held or replaced
 * from outside: flock, an fcntl record lock or a lease held in another process, a named pipe, a
 * lowered limit on open files, /dev/full. Each case expects its code without waiting. FileSteps
 * checks the hook that every file step passes, which can fail any step with an errno.
 */
#include "platform/rtl/errors.h"
#include "platform/rtl/files.h"
#include "platform/rtl/filesteps.h"
#include "platform/rtl/recordfile.h"
#include "tests/support/namedpipe.h"
#include "tests/support/otherprocess.h"
#include "tests/support/tempfolder.h"

#include <array>
#include <chrono>
#include <csignal>
#include <errno.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The record length used by every file here; an eight-byte file holds exactly one record.
constexpr std::size_t Size = 8;

// Runs `step` and returns the code and text of the I/O error it raised.
template <typename Step>
std::pair<int, std::string> IOErrorOf(Step step)
{
    // Only EInOutError is caught, so any other exception still fails the test; a step that
    // succeeds gives code 0, which no expected pair matches.
    try {
        step();
    } catch (const rtl::EInOutError& e) {
        return {e.ErrorCode, e.what()};
    }
    return {0, "no error"};
}

TEST(RecordFile, WritesAndReadsOneRecord)
{
    TempFolder dir;
    // A NUL and a 0xFF byte make sure the record is treated as raw bytes, not as text.
    const std::array<char, Size> out = {'r', 'e', 'c', 'o', 'r', 'd', 0, '\xFF'};
    rtl::RecordFile writer(dir.Path("r.dat"), Size);
    writer.Rewrite();
    writer.Write(out.data());
    writer.Close();
    EXPECT_FALSE(writer.IsOpen());

    std::array<char, Size> in{};
    rtl::RecordFile reader(dir.Path("r.dat"), Size);
    reader.Reset();
    reader.Read(in.data());
    reader.Close();
    EXPECT_EQ(in, out);
    // The file holds the one record and nothing else.
    EXPECT_EQ(std::filesystem::file_size(dir.Path("r.dat")), Size);
}

TEST(RecordFile, OpenFailuresCarryTheirCodeAndText)
{
    TempFolder dir;
    dir.Write("plain", "x");
    std::filesystem::create_directory(dir.Path("folder"));
    struct Case {
        std::string path;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {dir.Path("missing.dat"), 2, "File not found"},
        {dir.Path("nofolder/missing.dat"), 3, "Invalid filename"},
        {dir.Path("plain/child.dat"), 3, "Invalid filename"}, // a file where a folder should be
        {dir.Path("folder"), 5, "File access denied"},        // a folder opened as a file
    };
    for (const auto& c : cases) {
        rtl::RecordFile file(c.path, Size);
        EXPECT_EQ(IOErrorOf([&] { file.Reset(); }), std::make_pair(c.code, std::string(c.text))) << c.path;
        // A failed open leaves the file closed.
        EXPECT_FALSE(file.IsOpen());
    }
    rtl::RecordFile intoMissingFolder(dir.Path("nofolder/new.dat"), Size);
    // Rewrite cannot create a file in a missing folder and fails with 3.
    EXPECT_EQ(IOErrorOf([&] { intoMissingFolder.Rewrite(); }).first, 3);
}

// Files that refuse writing. Root ignores file modes, so the mode case only runs for other
// users; a running program's own file refuses writing to root too.
TEST(RecordFile, WriteProtectedFileIsAccessDenied)
{
    if (geteuid() != 0) {
        TempFolder dir;
        const std::string path = dir.Write("ro.dat", std::string(Size, 'a'));
        chmod(path.c_str(), 0444);
        rtl::RecordFile file(path, Size);
        EXPECT_EQ(IOErrorOf([&] { file.Reset(); }).first, 5);
    }
    // Linux refuses to open a running executable for writing, even for root, and Reset opens for
    // reading and writing by default.
    rtl::RecordFile running(rtl::ExecutableDir() + program_invocation_short_name, Size);
    EXPECT_EQ(IOErrorOf([&] { running.Reset(); }), std::make_pair(5, std::string("File access denied")));
}

TEST(RecordFile, FileLockedByAnotherProgramIsAccessDeniedAndKeepsItsContents)
{
    TempFolder dir;
    const std::string path = dir.Write("locked.dat", "12345678");
    const int other = ::open(path.c_str(), O_RDWR);
    // An exclusive flock on a second descriptor; RecordFile must not wait for it to be released.
    ASSERT_EQ(flock(other, LOCK_EX), 0);

    rtl::RecordFile file(path, Size);
    EXPECT_EQ(IOErrorOf([&] { file.Reset(); }), std::make_pair(5, std::string("File access denied")));
    EXPECT_EQ(IOErrorOf([&] { file.Reset(rtl::FileMode::ReadOnly); }).first, 5);
    EXPECT_EQ(IOErrorOf([&] { file.Rewrite(); }).first, 5);
    // The failed Rewrite left the eight bytes in place, so the file is not emptied before the lock
    // is seen.
    EXPECT_EQ(std::filesystem::file_size(path), 8u);

    flock(other, LOCK_UN);
    ::close(other);
    // Once the lock is released the same Reset succeeds, so the refusal above came from the lock.
    file.Reset();
    EXPECT_TRUE(file.IsOpen());
}

TEST(RecordFile, RecordLockHeldByAnotherProcessIsAccessDenied)
{
    TempFolder dir;
    const std::string path = dir.Write("rec.dat", "12345678");
    OtherProcess other([&] {
        const int fd = ::open(path.c_str(), O_RDWR);
        struct flock lock{};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // Value-initialised l_start and l_len of 0 cover the whole file; Holds reports whether the
        // other process got the lock.
        return fcntl(fd, F_SETLK, &lock) == 0;
    });
    ASSERT_TRUE(other.Holds());
    rtl::RecordFile file(path, Size);
    EXPECT_EQ(IOErrorOf([&] { file.Reset(); }).first, 5);
}

// A lease that another program holds on the file is refused at once, as a lock is, rather than
// waited on until that program lets go.
TEST(RecordFile, LeaseHeldByAnotherProcessIsAccessDeniedAtOnce)
{
    TempFolder dir;
    const std::string path = dir.Write("leased.dat", "12345678");
    OtherProcess other([&] {
        signal(SIGIO, SIG_IGN);   // the notice that someone wants the file
        const int fd = ::open(path.c_str(), O_RDONLY);
        // A read lease is only granted on a descriptor opened read-only.
        return fcntl(fd, F_SETLEASE, F_RDLCK) == 0;
    });
    if (!other.Holds())
        GTEST_SKIP() << "this system grants no leases";
    rtl::RecordFile file(path, Size);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(IOErrorOf([&] { file.Reset(); }), std::make_pair(5, std::string("File access denied")));
    // Two seconds is well under the time an opener would otherwise wait for the lease to be
    // broken.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(RecordFile, ShortFileReadsTheBytesPresentThenFails)
{
    TempFolder dir;
    const std::string path = dir.Write("short.dat", "abc");
    rtl::RecordFile file(path, Size);
    file.Reset();
    std::array<char, Size> record;
    record.fill('-');
    // The three bytes present are copied in and the rest of the buffer is left untouched: "abc"
    // then five '-'.
    EXPECT_EQ(IOErrorOf([&] { file.Read(record.data()); }), std::make_pair(100, std::string("Read beyond end of file")));
    EXPECT_EQ(std::string(record.data(), Size), "abc-----");
}

TEST(RecordFile, FullDiskIsDiskFull)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    // /dev/full opens normally and fails every write with ENOSPC, which becomes code 101.
    rtl::RecordFile file("/dev/full", Size);
    file.Reset();
    const std::array<char, Size> record{};
    EXPECT_EQ(IOErrorOf([&] { file.Write(record.data()); }), std::make_pair(101, std::string("Disk full")));
    // A device is written as it is, not emptied first.
    rtl::RecordFile created("/dev/full", Size);
    created.Rewrite();
    EXPECT_EQ(IOErrorOf([&] { created.Write(record.data()); }), std::make_pair(101, std::string("Disk full")));
}

TEST(RecordFile, TooManyOpenFiles)
{
    TempFolder dir;
    rtl::RecordFile file(dir.Write("any.dat", "12345678"), Size);
    // A spare descriptor to dup from until the lowered limit of 32 is used up.
    const int spare = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(spare, 0);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit low = saved;
    low.rlim_cur = 32;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> held;
    for (int fd; (fd = dup(spare)) >= 0;)
        held.push_back(fd);
    // The error is captured before the descriptors are freed and the limit restored, so the check
    // runs with the process back to normal.
    const auto error = IOErrorOf([&] { file.Reset(); });

    for (const int fd : held)
        ::close(fd);
    ::close(spare);
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(error, std::make_pair(4, std::string("Too many open files")));
}

// A named pipe is no file of records: opened either way it is refused at once, instead of the
// open waiting for a writer or the read for bytes.
TEST(RecordFile, ANamedPipeIsRefusedAtOnce)
{
    TempFolder dir;
    const std::string pipe = dir.Path("pipe.dat");
    ASSERT_TRUE(MakeNamedPipe(pipe));
    for (const rtl::FileMode mode : {rtl::FileMode::ReadWrite, rtl::FileMode::ReadOnly}) {
        rtl::RecordFile file(pipe, Size);
        std::pair<int, std::string> error;
        // The open and the read together must finish without blocking on the pipe.
        EXPECT_TRUE(ReturnsAtOnce(pipe, [&] {
            error = IOErrorOf([&] {
                file.Reset(mode);
                std::array<char, Size> record{};
                file.Read(record.data());
            });
        }));
        EXPECT_EQ(error, std::make_pair(5, std::string("File access denied")));
        // After the refusal the file is closed.
        EXPECT_FALSE(file.IsOpen());
    }
}

// Reading alone needs no right to write: a running executable opens for reading only.
TEST(RecordFile, ReadingAloneOpensWhatCannotBeWritten)
{
    rtl::RecordFile file(rtl::ExecutableDir() + program_invocation_short_name, Size);
    EXPECT_EQ(IOErrorOf([&] { file.Reset(); }).first, 5);
    file.Reset(rtl::FileMode::ReadOnly);
    std::array<char, Size> record{};
    file.Read(record.data());
    // The literal is split because '\x7F' followed directly by 'E' would be read as one longer hex
    // escape.
    EXPECT_EQ(std::string(record.data(), 4), "\x7F" "ELF");
    // A write on a read-only open passes errno EBADF through as its own number.
    EXPECT_EQ(IOErrorOf([&] { file.Write(record.data()); }).first, 9) << "EBADF: not open for writing";
    file.Close();
}

// A record written over the start of a longer file, the rest cut off, and the file synced.
TEST(RecordFile, TruncateCutsTheFileAtThePosition)
{
    TempFolder dir;
    const std::string path = dir.Write("long.dat", "0123456789abcdefghij");
    rtl::RecordFile file(path, Size);
    file.Reset();
    file.Write("RECORD!!");
    // After the eight-byte write the position is 8, so the twenty-byte file is cut down to the
    // record alone.
    file.Truncate();
    file.Sync();
    file.Close();
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "RECORD!!");
}

// Every step passes the hook first; the errno it gives becomes that step's file error.
TEST(FileSteps, TheHookSeesEveryStepAndCanFailAny)
{
    TempFolder dir;
    const std::string path = dir.Path("r.dat");
    std::vector<rtl::FileStep> seen;
    rtl::FileStep failing{};
    int err = 0;
    rtl::SetFileStepHook([&](rtl::FileStep step, const std::string& p) {
        EXPECT_TRUE(p == path || p == dir.Path("s.dat") || p == dir.Path("")) << p;
        seen.push_back(step);
        // Returning 0 lets a step go ahead; only the step equal to failing gets err.
        return step == failing ? err : 0;
    });
    using S = rtl::FileStep;
    const std::array<char, Size> record{};
    const auto everyStep = [&] {
        rtl::RecordFile file(path, Size);
        file.Rewrite();
        file.Write(record.data());
        file.Sync();
        file.Close();
        file.Reset();
        file.Close();
        file.Reset(rtl::FileMode::ReadOnly);
        std::array<char, Size> in{};
        file.Read(in.data());
        file.Close();
        rtl::RenameFile(path, dir.Path("s.dat"));
        rtl::SyncFolderOf(dir.Path("s.dat"));
        EXPECT_TRUE(rtl::DeleteFile(dir.Path("s.dat")));
    };
    everyStep();
    // Rewrite shows up as Create then Truncate, and SyncFolderOf as a Sync: thirteen steps in all.
    EXPECT_EQ(seen, (std::vector<S>{S::Create, S::Truncate, S::Write, S::Sync, S::Close, S::OpenReadWrite, S::Close,
                                    S::OpenReadOnly, S::Read, S::Close, S::Rename, S::Sync, S::Delete}));
    struct Case {
        S step;
        int err;
        int code;
    };
    // Several errnos become codes (EACCES, EIO and EROFS give 5, ENOSPC gives 101, EMFILE gives
    // 4), while EDQUOT passes through unchanged. The run stops at the failing step.
    for (const Case c : {Case{S::Create, EACCES, 5}, Case{S::Write, ENOSPC, 101}, Case{S::Sync, EIO, 5},
                         Case{S::Close, EDQUOT, EDQUOT}, Case{S::OpenReadOnly, EMFILE, 4}, Case{S::Rename, EROFS, 5}}) {
        failing = c.step;
        err = c.err;
        EXPECT_EQ(IOErrorOf(everyStep).first, c.code) << static_cast<int>(c.step);
    }
    failing = S::Delete;
    // The last case failed the Rename, so r.dat is still there. DeleteFile reports the refused
    // removal by returning false instead of throwing.
    EXPECT_FALSE(rtl::DeleteFile(path)) << "a refused removal only says so";
    EXPECT_TRUE(std::filesystem::exists(path));
    // Clears the hook so later tests run without it.
    rtl::SetFileStepHook({});
}

TEST(RecordFile, StepsOnAClosedFileFail)
{
    rtl::RecordFile file("never-opened", Size);
    std::array<char, Size> record{};
    // A file that was never opened gives code 103 with the generic text "I/O error 103", for Read
    // and for Close alike.
    EXPECT_EQ(IOErrorOf([&] { file.Read(record.data()); }), std::make_pair(103, std::string("I/O error 103")));
    EXPECT_EQ(IOErrorOf([&] { file.Close(); }).first, 103);
}

} // namespace
