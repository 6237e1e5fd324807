// The usual fixture of queue tests: a server client over the test server in a temporary home, with a real
// queue box and an in-memory secure store.
#pragma once

#include "core/antrean/antrean_store.h"
#include "core/antrean/lampiran_foto.h"
#include "core/layanan.h"
#include "lingkungan_api.h"
#include "platform/secure_store_memori.h"
#include "tunggu.h"

#include <QDir>
#include <QFile>

#include <memory>

struct LingkunganAntrean {
    LingkunganAntrean()
    {
        if (!env.siap())
            return;
        store = tes::tunggu(AntreanStore::create(secure));
        env.api->setAntreanStore(store.get());
    }
    ~LingkunganAntrean()
    {
        if (env.api)
            env.api->setAntreanStore(nullptr);
        store.reset(); // closes the box before the home goes
    }
    bool siap() const { return env.siap() && store != nullptr; }

    // A file in the home with these bytes; answers its path.
    QString berkas(const QString& nama, const QByteArray& isi) const
    {
        const QString path = QDir(env.rumah.akar()).filePath(nama);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(isi);
        return path;
    }

    LingkunganApi env;
    secure_store::Memori secure;
    std::unique_ptr<AntreanStore> store;
};

// The shared services as main fills them, over the queue fixture, with a signed-in user: the usual
// fixture of screen tests.
struct LingkunganLayanan : LingkunganAntrean {
    explicit LingkunganLayanan(const QString& namaUser = QStringLiteral("budi"))
    {
        if (!LingkunganAntrean::siap())
            return;
        env.masuk(namaUser);
        layanan = std::make_unique<Layanan>();
        env.isiLayanan(*layanan);
        layanan->setAntreanStore(store.get());
        layanan->setSecureStore(&secure);
    }
    ~LingkunganLayanan() { layanan.reset(); } // the controllers go before the store and the client
    bool siap() const { return LingkunganAntrean::siap() && layanan != nullptr; }

    std::unique_ptr<Layanan> layanan;
};
