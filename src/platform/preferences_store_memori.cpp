/*
 * Keeps preferences in a sorted map that lives only as long as the store object, so nothing
 * reaches the disk.
 */
#include "platform/preferences_store.h"

#include <map>

namespace {

class PreferencesMemori final : public PreferencesStore {
public:
    std::optional<QString> baca(const QString& kunci) const override
    {
        auto it = data_.find(kunci);
        // A missing key gives nullopt, while a key stored with empty text gives that empty text.
        if (it == data_.end())
            return std::nullopt;
        return it->second;
    }
    void tulis(const QString& kunci, const QString& nilai) override { data_[kunci] = nilai; }
    void hapus(const QString& kunci) override { data_.erase(kunci); }
    QStringList semuaKunci() const override
    {
        QStringList out;
        for (const auto& [k, v] : data_)
            out.append(k);
        return out;
    }
    void hapusBerawalan(const QString& awalan) override
    {
        // Compared literally and with case: the prefix "a_" removes "a_1" but keeps "ab1" and
        // "A_1".
        std::erase_if(data_, [&](const auto& e) { return e.first.startsWith(awalan); });
    }

private:
    std::map<QString, QString> data_;
};

} // namespace

namespace preferences_store {
std::unique_ptr<PreferencesStore> buatMemori()
{
    return std::make_unique<PreferencesMemori>();
}
} // namespace preferences_store
