// Runs a task to its end inside a test, passing on its result or its exception.
#pragma once

#include <QEventLoop>
#include <QTimer>
#include <qcorotask.h>

#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace tes {

namespace detail {
template <class T> struct Hasil {
    std::optional<T> nilai;
    std::exception_ptr galat;
    bool selesai = false;
};
template <> struct Hasil<void> {
    std::exception_ptr galat;
    bool selesai = false;
};

template <class T> QCoro::Task<> jalankan(QCoro::Task<T> task, Hasil<T>& h, QEventLoop& loop)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            h.nilai.emplace(co_await std::move(task));
    } catch (...) {
        h.galat = std::current_exception();
    }
    h.selesai = true;
    loop.quit();
}
} // namespace detail

// Throws std::runtime_error when the task has not ended within the limit.
template <class T> T tunggu(QCoro::Task<T>&& task, std::chrono::milliseconds batas = std::chrono::seconds(60))
{
    QEventLoop loop;
    detail::Hasil<T> h;
    detail::jalankan(std::move(task), h, loop);
    if (!h.selesai) {
        QTimer batasWaktu;
        batasWaktu.setSingleShot(true);
        QObject::connect(&batasWaktu, &QTimer::timeout, &loop, &QEventLoop::quit);
        batasWaktu.start(batas);
        loop.exec();
    }
    if (!h.selesai)
        throw std::runtime_error("tugas tidak selesai dalam batas waktu");
    if (h.galat)
        std::rethrow_exception(h.galat);
    if constexpr (!std::is_void_v<T>)
        return std::move(*h.nilai);
}

} // namespace tes
