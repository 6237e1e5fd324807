// The key-value preferences store: text keys of any content, text values.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    virtual std::optional<QString> baca(const QString& kunci) const = 0;
    virtual void tulis(const QString& kunci, const QString& nilai) = 0;
    virtual void hapus(const QString& kunci) = 0;
    // Every key, in no particular order.
    virtual QStringList semuaKunci() const = 0;
    // Removes every key that begins with the prefix; "_" and "%" in it are plain characters.
    virtual void hapusBerawalan(const QString& awalan) = 0;
};

namespace preferences_store {
// The store of this machine: an SQLite file (WAL) at the path, made private to the user (0600).
// Fails with std::runtime_error when the file cannot be opened.
std::unique_ptr<PreferencesStore> bukaSqlite(const QString& path);
// The default file: "<application support>/preferences.sqlite".
QString pathBawaan();
// An in-memory store for tests.
std::unique_ptr<PreferencesStore> buatMemori();
} // namespace preferences_store
