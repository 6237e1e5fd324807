// Starting a task while the test drives the screen, and finding its result afterwards.
#pragma once

#include <qcorotask.h>

#include <memory>
#include <optional>

namespace tes {

template <class T> struct Janji {
    std::optional<T> hasil;
    bool selesai = false;
};

template <class T> QCoro::Task<> jalankanKe(QCoro::Task<T> tugas, std::shared_ptr<Janji<T>> janji)
{
    janji->hasil.emplace(co_await std::move(tugas));
    janji->selesai = true;
}

// Starts a task and hands back where its result will appear.
template <class T> std::shared_ptr<Janji<T>> mulai(QCoro::Task<T>&& tugas)
{
    auto j = std::make_shared<Janji<T>>();
    jalankanKe(std::move(tugas), j);
    return j;
}

inline QCoro::Task<> jalankanVoid(QCoro::Task<> tugas, std::shared_ptr<bool> selesai)
{
    co_await std::move(tugas);
    *selesai = true;
}

inline std::shared_ptr<bool> mulaiVoid(QCoro::Task<>&& tugas)
{
    auto s = std::make_shared<bool>(false);
    jalankanVoid(std::move(tugas), s);
    return s;
}

} // namespace tes
