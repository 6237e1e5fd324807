// Signing out that first deals with the user's writes still waiting in the offline queue.
#pragma once

#include <QString>
#include <qcorotask.h>

#include <functional>

class Layanan;
class QAbstractButton;
class QWidget;

namespace konfirmasi_logout {

inline constexpr const char* kJudul = "Ada data belum terkirim";

// The sign-out itself (keluar::keluar in the program).
using Logout = std::function<QCoro::Task<>()>;

// The sign-out's key in the whole-run set of running actions (aksi_kit::berjalan): one sign-out at a time.
inline constexpr const char* kKunci = "sesi:keluar";

// With waiting items, asks "Batal", "Buang & Logout" or "Kirim Dulu"; sends or discards them as chosen and then
// signs out with keluar::keluar. A send that leaves items waiting cancels the sign-out with an orange
// message. Stops without a word when konteks goes away during a wait. Runs under kKunci: while a sign-out (its
// question included) runs, another one does nothing.
QCoro::Task<> logoutDenganKonfirmasi(QWidget* konteks, Layanan& layanan);
QCoro::Task<> logoutDenganKonfirmasi(QWidget* konteks, Layanan& layanan, Logout logout);

// A "Keluar" button: disabled while a sign-out runs; a press signs out with the question above.
void sambung(QAbstractButton* tombol, QWidget* konteks, Layanan& layanan);

// "Ada <n> data yang belum sempat dikirim ..."
QString pesanKonfirmasi(int jumlah);

} // namespace konfirmasi_logout
