// MutasiBankTercatat: the statement lines whose payment was recorded in this run (line id -> invoice number),
// kept for the whole run (layanan.kontroler<MutasiBankTercatat>()), so a recorded line stays marked however often
// the matching screen is opened again or the same export read again. It empties itself when the session ends.
#pragma once

#include "core/daftar_muat.h"

#include <QHash>
#include <QString>

#include <optional>

class MutasiBankTercatat final : public PemuatTerbaru {
    Q_OBJECT
public:
    explicit MutasiBankTercatat(Layanan& layanan, QObject* parent = nullptr);

    // The invoice a line was recorded against, if it was.
    std::optional<QString> invoice(const QString& idBaris) const;
    const QHash<QString, QString>& semua() const { return tercatat_; }
    // The session a write starts in; its outcome is kept only while that session lasts.
    quint64 sesi() const { return generasi(); }
    // Remembers a recorded line, unless the session it was recorded in has ended.
    void catat(quint64 sesi, const QString& idBaris, const QString& noInvoice);

protected:
    void reset() override;

private:
    QHash<QString, QString> tercatat_;
};
