// On a processor with AES instructions the box store never loads libcrypto: a box is written, closed, opened again
// and read back, encrypted throughout, and the process's memory map shows no libcrypto; then libcrypto is loaded
// on purpose, to show that the map would have shown it. A plain program (no Qt, nothing else that could load the
// library), exit code 77 (skipped) on a processor without the instructions.
#include "boxstore/aes_ni.h"
#include "boxstore/kopa.h"
#include "boxstore/libcrypto.h"
#include "pustaka_dimuat.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

bool libcryptoDimuat()
{
    return tes::pustakaDimuat("libcrypto.so");
}

std::vector<int> kunci()
{
    std::vector<int> k;
    for (int i = 0; i < 32; ++i)
        k.push_back((i * 57 + 11) % 256);
    return k;
}

kopa::BoxValue nilai(int i)
{
    return kopa::BoxMap{{"nomor", i}, {"isi", std::string(static_cast<std::size_t>(40 + i * 13), 'k')}};
}

} // namespace

int main(int argc, char** argv)
{
    if (!kopa::aesni::tersedia()) {
        std::cout << "this processor has no AES instructions: skipped\n";
        return 77;
    }
    if (libcryptoDimuat()) {
        std::cerr << "libcrypto is loaded before any box was opened\n";
        return 1;
    }
    const std::filesystem::path rumah = argc > 1 ? argv[1] : std::filesystem::temp_directory_path() / "tanpa_libcrypto";
    std::filesystem::remove_all(rumah);
    std::filesystem::create_directories(rumah);
    try {
        {
            kopa::KopaImpl store;
            store.init(rumah);
            auto box = store.openBox("antrean", kopa::KopaAesCipher(kunci()));
            for (int i = 0; i < 100; ++i)
                box->put("entri-" + std::to_string(i), nilai(i));
            box->close();
        }
        kopa::KopaImpl store;
        store.init(rumah);
        auto box = store.openBox("antrean", kopa::KopaAesCipher(kunci()));
        for (int i = 0; i < 100; ++i) {
            if (!(box->get("entri-" + std::to_string(i)) == nilai(i))) {
                std::cerr << "entry " << i << " did not read back\n";
                return 1;
            }
        }
        box->close();
    } catch (const std::exception& e) {
        std::cerr << "box failed: " << e.what() << "\n";
        return 1;
    }
    std::filesystem::remove_all(rumah);
    if (libcryptoDimuat()) {
        std::cerr << "libcrypto was loaded to write or read an encrypted box\n";
        return 1;
    }
    // The check itself: once loaded, the library is in the map.
    kopa::libcrypto::fungsi();
    if (!libcryptoDimuat()) {
        std::cerr << "libcrypto loaded but not found in /proc/self/maps: the check sees nothing\n";
        return 1;
    }
    std::cout << "an encrypted box was written and read without libcrypto\n";
    return 0;
}
