// The petty-cash tests' fixture: shared services over the test server with a real queue box, a signed-in user,
// the theme, helpers to drive the kit's panels, and a navigator that records pushes.
#pragma once

#include "fixture_antrean.h"

#include "core/antrean/antrean_store.h"
#include "core/layanan.h"
#include "features/profil/profil_provider.h"
#include "lingkungan_api.h"
#include "platform/secure_store_memori.h"
#include "shared/navigasi.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "tunggu.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <qcorosignal.h>

#include <memory>

namespace pc_tes {

inline Json ok(Json isi = Json::object())
{
    isi["ok"] = true;
    return isi;
}

inline Json gagal(const char* pesan)
{
    return Json{{"ok", false}, {"error", pesan}};
}

// Starts a task and reports when it has ended.
inline QCoro::Task<> jalankan(QCoro::Task<> tugas, std::shared_ptr<bool> selesai)
{
    co_await std::move(tugas);
    *selesai = true;
}
inline std::shared_ptr<bool> mulai(QCoro::Task<>&& tugas)
{
    auto s = std::make_shared<bool>(false);
    jalankan(std::move(tugas), s);
    return s;
}

// The newest open panel, or nullptr.
inline dialog_kit::Panel* panelAtas()
{
    const auto p = dialog_kit::panelTerbuka();
    return p.isEmpty() ? nullptr : p.back();
}

// Types into a kit field as a user does (so amount fields tidy what is typed).
inline void ketik(KolomTeks* k, const QString& teks)
{
    QVERIFY(k);
    k->lineEdit()->clear();
    QTest::keyClicks(k->lineEdit(), teks);
}

inline void tekanSimpan(QWidget* panel)
{
    auto* b = panel->findChild<QPushButton*>(QStringLiteral("tombolSimpan"));
    QVERIFY(b);
    QVERIFY(b->isEnabled());
    b->click();
}

// The texts of the bars shown in w's window now.
inline QStringList bar(QWidget* w)
{
    QStringList out;
    for (const auto& b : MessageBarHost::dari(w)->terlihat())
        out << b.teks;
    return out;
}

// Saves a picture into "<test folder>/gambar/<nama>.png".
inline bool simpanGambar(QWidget* w, const QString& nama)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gambar");
    QDir().mkpath(folder);
    return w->grab().save(folder + QLatin1Char('/') + nama + QStringLiteral(".png"));
}

// A navigator that records where screens go; a push resolves when the test calls selesaikan().
class NavigatorTes final : public Navigator {
public:
    QStringList didorong;
    void go(const QString& path) override { didorong << path; }
    QCoro::Task<Json> push(QString path, Json) override
    {
        didorong << path;
        terbuka = true;
        co_await qCoro(this, &Navigator::lokasiBerubah);
        co_return Json();
    }
    // Closes the pushed page.
    void pop(Json) override
    {
        terbuka = false;
        emit lokasiBerubah(lokasi());
    }
    QString lokasi() const override { return QStringLiteral("/pettycash"); }
    bool bisaPop() const override { return false; }
    bool terbuka = false;
};

} // namespace pc_tes

struct LingkunganPc : LingkunganLayanan {
    LingkunganPc()
    {
        dialog_kit::bersihkanJawaban();
        theme::pasangPadaAplikasi();
    }
    ~LingkunganPc()
    {
        dialog_kit::bersihkanJawaban();
        for (auto* p : dialog_kit::panelTerbuka())
            p->tutup(QVariant());
    }

    void setel(const char* aksi, const Json& balasan)
    {
        env.server.setel(QString::fromLatin1(aksi), TestServer::Balasan::json(balasan));
    }
    // The bodies the server received for an action, in order.
    QList<Json> body(const char* aksi) const
    {
        QList<Json> out;
        for (const auto& p : env.server.permintaanAksi(QString::fromLatin1(aksi)))
            out << p.json();
        return out;
    }
    int jumlah(const char* aksi) const { return env.server.jumlah(QString::fromLatin1(aksi)); }
    // Loads a profile with these permission keys.
    void izin(const QStringList& izin)
    {
        Json daftar = Json::array();
        for (const QString& i : izin)
            daftar.push_back(json::s(i));
        setel("profil-saya", pc_tes::ok(Json{{"nama", "Budi"}, {"izin", daftar}}));
        tes::tunggu(layanan->kontroler<ProfilController>().muat());
    }
    QString berkas(const QString& nama, const QByteArray& isi = QByteArrayLiteral("\xFF\xD8\xFF foto")) const
    {
        const QString path = QDir(env.rumah.akar()).filePath(nama);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(isi);
        return path;
    }
};
