// dokumen_lokal: what can be done with a document already on disk (open, print, save a copy), and writing a
// downloaded document under a safe name into the temporary documents folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <qcorotask.h>

#include <functional>
#include <optional>

class ApiClient;
class QWidget;

namespace dokumen_lokal {

// A dialog titled with the file's name offers "Buka", "Cetak" and "Simpan ke folder..."; completes when the
// chosen action is done or the dialog was dismissed. Failures show "Gagal: <reason>" in red while konteks lives.
QCoro::Task<> bukaDokumenLokal(QWidget* konteks, QString path);

// A file name from the server reduced to safe characters: its last path segment, letters, digits, ".", "-" and
// "_" only (others become "_"), no leading dot, no reserved device name, at most 120 characters; "dokumen" when
// nothing is left.
QString namaAman(const QString& namaDariServer);
// A document number as part of a file name: its folder separators become "_", so that the whole number is kept
// ("PO/2026/07" gives "PO_2026_07") and two numbers that end alike never name the same file.
QString nomorAman(const QString& nomor);
// True only for the documents handed to the system's default application: a PDF, JPG, PNG or WEBP whose name
// ends in its extension (".pdf", ".jpg", ".jpeg", ".png", ".webp") and whose first bytes are of that type.
// Anything else (a page, a script, a package, a name without an extension) is never handed over.
bool jenisBolehDibuka(const QString& path);

// What a downloaded document may be, told from its bytes.
enum class Boleh { Pdf, PdfAtauGambar };
// The outcome of keeping a downloaded document: its path, or why it was not kept (lower case, to follow
// "Gagal ...: ").
struct Simpanan {
    std::optional<QString> path;
    QString alasan;
    bool terunduh = true; // false: the download itself failed
    // The red text for a document called apa ("file PDF", "dokumen"): "Gagal mengunduh <apa>" when the
    // download failed, else "Gagal menyimpan <apa>: <alasan>".
    QString pesan(const QString& apa) const;
};
// Checks a downloaded document by its first bytes (a PDF; with PdfAtauGambar also a JPG, PNG or WEBP picture),
// then writes it into the private documents folder under namaAman(nama) ending in the extension its bytes tell,
// readable and writable by the user only and never executable. An HTML page or an empty body is never kept.
Simpanan simpanUnduhan(const QByteArray& isi, const QString& namaDariServer, Boleh boleh);
// Fetches alamat through the server client (a web address only, a 2xx answer only), then keeps it as
// simpanUnduhan does.
QCoro::Task<Simpanan> unduhDanSimpan(ApiClient& api, QString alamat, QString namaDariServer, Boleh boleh);
// The name a document whose bytes are of type ekstensi is written under: namaAman(nama) ending in ".ekstensi"
// (a ".jpeg" stays for a JPG), replacing an extension that does not fit.
QString namaDenganEkstensi(const QString& namaDariServer, const QString& ekstensi);
// Writes isi into a given folder under namaAman(namaDariServer).
std::optional<QString> tulisAman(const QString& folder, const QByteArray& isi, const QString& namaDariServer);
// Writes isi to a path whose name the caller has already made safe, replacing it, user-only and never
// executable; answers the path, or nothing when it cannot be written.
std::optional<QString> tulisBerkas(const QString& path, const QByteArray& isi);

// Hands a document already on disk straight to the system's default application (the opener "Buka" uses),
// without the dialog; a type other than jenisBolehDibuka allows is refused and the file loses any execute bit
// first. Answers
// nothing when it was handed over, else the reason it was not (a missing file, such a type, no application).
std::optional<QString> bukaLangsung(const QString& path);

// Test hook: what "Buka" calls to hand a file to the system's default application (QDesktopServices by default).
void setPembuka(std::function<bool(const QUrl&)> pembuka);

} // namespace dokumen_lokal
