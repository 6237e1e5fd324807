// Signing out that first deals with the user's writes still waiting in the offline queue.
#pragma once

#include <QString>
#include <qcorotask.h>

#include <functional>

class Layanan;
class QWidget;

namespace konfirmasi_logout {

inline constexpr const char* kJudul = "Ada data belum terkirim";

// The sign-out itself (keluar::keluar in the program).
using Logout = std::function<QCoro::Task<>()>;

// With waiting items, asks "Batal", "Buang & Logout" or "Kirim Dulu"; sends or discards them as chosen and then
// signs out with keluar::keluar. A send that leaves items waiting cancels the sign-out with an orange
// message. Stops without a word when konteks goes away during a wait.
QCoro::Task<> logoutDenganKonfirmasi(QWidget* konteks, Layanan& layanan);
QCoro::Task<> logoutDenganKonfirmasi(QWidget* konteks, Layanan& layanan, Logout logout);

// "Ada <n> data yang belum sempat dikirim ..."
QString pesanKonfirmasi(int jumlah);

} // namespace konfirmasi_logout
