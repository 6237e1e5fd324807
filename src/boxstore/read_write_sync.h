// Keeps the file work of one box in call order: appends one after the other, and
// compaction and closing exclusive against every other read and write.
//
// The store runs on one thread and every task runs to completion inside its call, so
// ordering holds by construction; the guard refuses a task started from inside another.
#pragma once

#include <stdexcept>
#include <utility>

namespace kopa {

class ReadWriteSync {
public:
    template <class Task> decltype(auto) syncWrite(Task&& task)
    {
        Running running(*this);
        return std::forward<Task>(task)();
    }

    template <class Task> decltype(auto) syncReadWrite(Task&& task)
    {
        Running running(*this);
        return std::forward<Task>(task)();
    }

    bool busy() const { return running_; }

private:
    // A failed task still counts as finished for the tasks behind it.
    struct Running {
        explicit Running(ReadWriteSync& sync)
            : sync_(sync)
        {
            if (sync_.running_)
                throw std::logic_error("Box file work started while other file work of the box is running.");
            sync_.running_ = true;
        }
        ~Running() { sync_.running_ = false; }
        ReadWriteSync& sync_;
    };
    bool running_ = false;
};

} // namespace kopa
