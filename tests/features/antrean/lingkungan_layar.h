// Shared services over the test server, a real queue box and a signed-in user, for the queue's screens.
#pragma once

#include "core/antrean/antrean_store.h"
#include "core/antrean/antrean_sync_service.h"
#include "core/layanan.h"
#include "lingkungan_api.h"
#include "platform/secure_store_memori.h"
#include "shared/widgets/dialog_kit.h"
#include "tunggu.h"

#include <QDir>
#include <QFile>

struct LingkunganLayar {
    LingkunganLayar()
    {
        dialog_kit::bersihkanJawaban();
        if (!env.siap())
            return;
        store = tes::tunggu(AntreanStore::create(secure));
        env.api->setAntreanStore(store.get());
        env.masuk(QStringLiteral("budi"));
        layanan = std::make_unique<Layanan>();
        layanan->setApiClient(env.api.get());
        layanan->setSession(env.session.get());
        layanan->setAntreanStore(store.get());
        layanan->setConnectivity(&env.connectivity);
        layanan->setPreferences(env.prefs.get());
        layanan->setSecureStore(&secure);
    }
    ~LingkunganLayar()
    {
        dialog_kit::bersihkanJawaban();
        layanan.reset();
        if (env.api)
            env.api->setAntreanStore(nullptr);
        store.reset();
    }
    bool siap() const { return env.siap() && store && layanan; }

    AntreanItem tambah(const QString& id, const QDateTime& dibuat, StatusAntrean status = StatusAntrean::menunggu,
                       const QString& aksi = QStringLiteral("buat-request"), const QString& user = QStringLiteral("budi"))
    {
        AntreanItem it;
        it.idAksi = id;
        it.userId = user;
        it.endpoint = aksi;
        it.dibuatPada = dibuat;
        it.status = status;
        if (status != StatusAntrean::menunggu)
            it.selesaiPada = dibuat.addSecs(60);
        tes::tunggu(store->simpan(it));
        return it;
    }
    QString berkas(const QString& nama) const
    {
        const QString path = QDir(env.rumah.akar()).filePath(nama);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("isi");
        return path;
    }

    LingkunganApi env;
    secure_store::Memori secure;
    std::unique_ptr<AntreanStore> store;
    std::unique_ptr<Layanan> layanan;
};
