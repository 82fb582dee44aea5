#pragma once
// Another process that takes hold of a file, as another program would: a lock, a lease.
#include <stdexcept>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Another process that takes hold of a file (`hold` runs there and says whether it got hold)
// and keeps it until this object ends.
class OtherProcess {
public:
    template <typename Hold>
    explicit OtherProcess(Hold hold)
    {
        if (pipe(ready_) != 0 || pipe(done_) != 0)
            throw std::runtime_error("no pipes");
        child_ = fork();
        if (child_ == 0) {
            char c = hold() ? 1 : 0;
            (void)!write(ready_[1], &c, 1);
            (void)!read(done_[0], &c, 1);
            _exit(0);
        }
        if (child_ < 0 || read(ready_[0], &held_, 1) != 1)
            held_ = 0;
    }
    ~OtherProcess()
    {
        const char c = 0;
        (void)!write(done_[1], &c, 1);
        if (child_ > 0)
            waitpid(child_, nullptr, 0);
        for (const int fd : {ready_[0], ready_[1], done_[0], done_[1]})
            ::close(fd);
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    bool Holds() const { return held_ != 0; }

private:
    int ready_[2] = {-1, -1};
    int done_[2] = {-1, -1};
    pid_t child_ = -1;
    char held_ = 0;
};
