// GelembungPesan: one chat message as a bubble (own messages right in blue, others left in grey-blue, internal
// notes pale amber), or a centred grey line for a system message.
#pragma once

#include "core/json.h"
#include "shared/warna.h"

#include <QColor>
#include <QWidget>

#include <functional>

class ApiClient;

namespace gelembung_pesan {
inline const QRgb kBiru = theme::warna::primer;
inline const QRgb kAbu = theme::warna::isianKolom;
inline const QRgb kInternal = theme::warna::internalIsi;
inline const QRgb kCoklatInternal = theme::warna::internalTeks;
inline constexpr const char* kDisembunyikan = "Pesan disembunyikan Admin";
inline constexpr const char* kDibaca = "  Dibaca";

// The background of a message: internal notes amber, own messages blue, others grey-blue.
QColor warnaLatar(const Json& pesan);
// The text line of a message: the hidden sentence, else `isi` (may be empty).
QString teksIsi(const Json& pesan);

// The row of one message as wide as the list: a system line, or a bubble at most lebarMaks wide on its side.
// dibaca adds "  Dibaca" after the time. The picture of an attachment is fetched through api.
QWidget* buatBaris(const Json& pesan, bool dibaca, int lebarMaks, ApiClient& api);
// Shows another message in a row made by buatBaris, as buatBaris would have made it; false (and the row left
// as it was) when the row is of the other kind (system line or bubble).
bool isiUlang(QWidget* baris, const Json& pesan, bool dibaca, int lebarMaks, ApiClient& api);
} // namespace gelembung_pesan

class GelembungPesan final : public QWidget {
    Q_OBJECT
public:
    GelembungPesan(QColor latar, bool milikSaya, QWidget* parent = nullptr);
    QColor latar() const { return latar_; }
    bool milikSaya() const { return milikSaya_; }
    void setTampilan(QColor latar, bool milikSaya);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor latar_;
    bool milikSaya_;
};
