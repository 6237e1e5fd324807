// Shared services over the test server, a real queue box and a signed-in user, for the queue's screens.
#pragma once

#include "fixture_antrean.h"

#include "core/antrean/antrean_store.h"
#include "core/antrean/antrean_sync_service.h"
#include "core/layanan.h"
#include "lingkungan_api.h"
#include "platform/secure_store_memori.h"
#include "shared/widgets/dialog_kit.h"
#include "tunggu.h"

#include <QDir>
#include <QFile>

// Opens on the shared services and puts real items and files in the queue box for the screen
// tests. Scripted dialog answers live outside the fixture, so they are cleared on both ends: one
// left over would be taken by the next dialog to open, even in another test.
struct LingkunganLayar : LingkunganLayanan {
    LingkunganLayar() { dialog_kit::bersihkanJawaban(); }
    ~LingkunganLayar() { dialog_kit::bersihkanJawaban(); }

    AntreanItem tambah(const QString& id, const QDateTime& dibuat, StatusAntrean status = StatusAntrean::menunggu,
                       const QString& aksi = QStringLiteral("buat-request"),
                       const QString& user = QStringLiteral("budi"))
    {
        AntreanItem it;
        it.idAksi = id;
        it.userId = user;
        it.endpoint = aksi;
        it.dibuatPada = dibuat;
        it.status = status;
        // An item that is no longer waiting needs a finish time, since the history is ordered by
        // it. It is set 60 seconds after creation, so creation order is also finish order.
        if (status != StatusAntrean::menunggu)
            it.selesaiPada = dibuat.addSecs(60);
        // Waits for the save, so a screen built on the next line already finds the item.
        tes::tunggu(store->simpan(it));
        return it;
    }
    QString berkas(const QString& nama) const
    {
        // The file lies under the test's own home directory, so tests that delete attachments
        // touch nothing else.
        const QString path = QDir(env.rumah.akar()).filePath(nama);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("isi");
        return path;
    }
};
