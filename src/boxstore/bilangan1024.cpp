#include "boxstore/bilangan1024.h"

#include "boxstore/libcrypto.h"

#include <algorithm>
#include <stdexcept>

namespace kopa::bil1024 {

namespace {

// Sixteen 64-bit limbs, the least significant first; products in 128 bits.
constexpr int kLimb = 16;
using Limb = std::uint64_t;
__extension__ using Ganda = unsigned __int128;

struct Bil {
    Limb l[kLimb];
};

Bil dariAngka(const Angka& a) noexcept
{
    Bil b{};
    for (int i = 0; i < kLimb; ++i) {
        Limb v = 0;
        for (int j = 0; j < 8; ++j)
            v = (v << 8) | a[static_cast<std::size_t>(8 * (kLimb - 1 - i) + j)];
        b.l[i] = v;
    }
    return b;
}

Angka keAngka(const Bil& b) noexcept
{
    Angka a{};
    for (int i = 0; i < kLimb; ++i) {
        for (int j = 0; j < 8; ++j)
            a[static_cast<std::size_t>(8 * (kLimb - 1 - i) + j)] = static_cast<std::uint8_t>(b.l[i] >> (56 - 8 * j));
    }
    return a;
}

// The modulus and what Montgomery multiplication needs of it: -n^-1 mod 2^64 and R^2 mod n (R = 2^1024).
struct Modulus {
    Bil n;
    Limb n0;
    Bil r2;
};

// x - n into d; the borrow out (1 when x < n).
Limb kurangi(Bil& d, const Bil& x, const Bil& n) noexcept
{
    Limb pinjam = 0;
    for (int i = 0; i < kLimb; ++i) {
        const Ganda selisih = Ganda{x.l[i]} - n.l[i] - pinjam;
        d.l[i] = static_cast<Limb>(selisih);
        pinjam = static_cast<Limb>(selisih >> 64) & 1;
    }
    return pinjam;
}

Modulus siapkan(const Bil& n)
{
    Modulus m{n, 0, {}};
    // Newton's iteration doubles the correct low bits of the inverse each step (an odd n is its own inverse to 3).
    Limb inv = n.l[0];
    for (int i = 0; i < 6; ++i)
        inv *= 2 - n.l[0] * inv;
    m.n0 = 0 - inv;
    // R^2 mod n: 1 doubled 2048 times, reduced after each step. Public values only.
    Bil x{};
    x.l[0] = 1;
    for (int k = 0; k < 2 * 64 * kLimb; ++k) {
        const Limb keluar = x.l[kLimb - 1] >> 63;
        for (int i = kLimb - 1; i > 0; --i)
            x.l[i] = (x.l[i] << 1) | (x.l[i - 1] >> 63);
        x.l[0] <<= 1;
        Bil d;
        if (kurangi(d, x, n) == 0 || keluar)
            x = d;
    }
    m.r2 = x;
    return m;
}

// Where a multiplication works; part of the room the exponentiation wipes once at its end.
struct Kerja {
    Limb t[kLimb + 2];
    Bil bawah;
    Bil d;
};

// a·b·R^-1 mod n (operand scanning, the reduction interleaved); a and b below n, the result too. The last
// subtraction is chosen by a mask, not a branch.
void montKali(Bil& hasil, const Bil& a, const Bil& b, const Modulus& m, Kerja& k) noexcept
{
    Limb* t = k.t;
    std::fill(t, t + kLimb + 2, Limb{0});
    for (int i = 0; i < kLimb; ++i) {
        Limb c = 0;
        for (int j = 0; j < kLimb; ++j) {
            const Ganda s = Ganda{a.l[j]} * b.l[i] + t[j] + c;
            t[j] = static_cast<Limb>(s);
            c = static_cast<Limb>(s >> 64);
        }
        Ganda s = Ganda{t[kLimb]} + c;
        t[kLimb] = static_cast<Limb>(s);
        t[kLimb + 1] = static_cast<Limb>(s >> 64);
        const Limb u = t[0] * m.n0;
        s = Ganda{u} * m.n.l[0] + t[0];
        c = static_cast<Limb>(s >> 64);
        for (int j = 1; j < kLimb; ++j) {
            s = Ganda{u} * m.n.l[j] + t[j] + c;
            t[j - 1] = static_cast<Limb>(s);
            c = static_cast<Limb>(s >> 64);
        }
        s = Ganda{t[kLimb]} + c;
        t[kLimb - 1] = static_cast<Limb>(s);
        t[kLimb] = t[kLimb + 1] + static_cast<Limb>(s >> 64);
    }
    // t < 2n: take t - n unless that borrowed past t's top limb.
    for (int i = 0; i < kLimb; ++i)
        k.bawah.l[i] = t[i];
    const Limb pinjam = kurangi(k.d, k.bawah, m.n);
    const Limb ambilSelisih = 0 - ((t[kLimb] | (pinjam ^ 1)) & 1);
    for (int i = 0; i < kLimb; ++i)
        hasil.l[i] = (k.d.l[i] & ambilSelisih) | (k.bawah.l[i] & ~ambilSelisih);
}

// All ones when a == b, else zero, without comparing.
constexpr Limb samaDengan(Limb a, Limb b) noexcept
{
    const Limb x = a ^ b;
    return ((x | (0 - x)) >> 63) - 1;
}

constexpr int kLebarJendela = 4;
constexpr int kUkuranTabel = 1 << kLebarJendela;

// What the exponentiation works in, wiped as a whole when it ends.
struct Ruang {
    Bil eksponen;
    Bil tabel[kUkuranTabel]; // basis^k · R mod n
    Bil hasil;
    Bil pilihan;
    Bil satu;
    Kerja kerja;
};

} // namespace

bool kurangDari(const Angka& a, const Angka& b) noexcept
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return a[i] < b[i];
    }
    return false;
}

Angka pangkatModulo(const Angka& basis, const Angka& eksponen, const Angka& modulus, int bitEksponen)
{
    if (bitEksponen < 1 || bitEksponen > 8 * static_cast<int>(sizeof(Angka)))
        throw std::invalid_argument("The exponent has 1 to 1024 bits.");
    if ((modulus.back() & 1) == 0)
        throw std::invalid_argument("The modulus must be odd.");
    if (!kurangDari(basis, modulus))
        throw std::invalid_argument("The basis must be smaller than the modulus.");
    const Modulus m = siapkan(dariAngka(modulus));
    Ruang r{};
    r.eksponen = dariAngka(eksponen);
    // The bits above the length are not the exponent's (the positions are public).
    for (int i = 0; i < kLimb; ++i) {
        const int bawah = 64 * i;
        if (bawah >= bitEksponen)
            r.eksponen.l[i] = 0;
        else if (bitEksponen - bawah < 64)
            r.eksponen.l[i] &= (Limb{1} << (bitEksponen - bawah)) - 1;
    }
    r.satu.l[0] = 1;
    r.pilihan = dariAngka(basis);
    montKali(r.tabel[0], r.satu, m.r2, m, r.kerja);
    montKali(r.tabel[1], r.pilihan, m.r2, m, r.kerja);
    for (int k = 2; k < kUkuranTabel; ++k)
        montKali(r.tabel[k], r.tabel[k - 1], r.tabel[1], m, r.kerja);
    // Fixed windows from the top of the exponent's length (public): four squarings, then one multiplication by
    // the window's power, read by going over the whole table and keeping the one entry through a mask.
    r.hasil = r.tabel[0];
    constexpr int kJendelaPerLimb = 64 / kLebarJendela;
    const int jendelaAtas = (bitEksponen + kLebarJendela - 1) / kLebarJendela - 1;
    for (int jendela = jendelaAtas; jendela >= 0; --jendela) {
        for (int s = 0; s < kLebarJendela; ++s)
            montKali(r.hasil, r.hasil, r.hasil, m, r.kerja);
        const Limb nilai = (r.eksponen.l[jendela / kJendelaPerLimb] >> (kLebarJendela * (jendela % kJendelaPerLimb))) &
                           (kUkuranTabel - 1);
        r.pilihan = Bil{};
        for (int k = 0; k < kUkuranTabel; ++k) {
            const Limb topeng = samaDengan(static_cast<Limb>(k), nilai);
            for (int i = 0; i < kLimb; ++i)
                r.pilihan.l[i] |= r.tabel[k].l[i] & topeng;
        }
        montKali(r.hasil, r.hasil, r.pilihan, m, r.kerja);
    }
    // Out of Montgomery form: times 1, divided by R.
    montKali(r.hasil, r.hasil, r.satu, m, r.kerja);
    const Angka hasil = keAngka(r.hasil);
    libcrypto::hapusRahasia(&r, sizeof r);
    return hasil;
}

} // namespace kopa::bil1024
