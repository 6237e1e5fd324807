// The labels a screen shows (fields, buttons, tabs, check rows, titles), as the screen-feedback walk reads them.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace label_kit {

enum class Jenis { Kolom, Tombol, Tab, Pilihan, Judul };

// Qt properties a kit piece carries: the label text and its kind ("Kolom", "Tombol", "Tab", "Pilihan", "Judul").
// A widget whose "kasoraLabel" is set but empty is skipped by the walk (inner parts of a labelled field).
inline constexpr const char* kLabel = "kasoraLabel";
inline constexpr const char* kJenis = "kasoraJenisLabel";

// Marks w as showing a label of a kind.
void tandai(QWidget* w, Jenis jenis, const QString& teks);
// Marks w as carrying no label of its own (so the walk does not guess one from its text).
void abaikan(QWidget* w);
// "Kolom: ", "Tombol: ", "Tab: ", "Pilihan: ", "Judul: ".
QString awalan(Jenis jenis);
// White-space runs made one blank, trimmed.
QString bersihkan(const QString& teks);

// The labels w itself shows, each with its prefix: the marked label; else for plain widgets the text of a
// push button, each tab of a tab bar, a check box's text, a line edit's placeholder; cleaned, and dropped
// when empty or over 80 characters.
QStringList labelWidget(const QWidget* w);
// Walks the widgets below root that are not hidden, depth first, each before its children, and gathers
// their labels in that order (repeats kept).
QStringList labelDiBawah(const QWidget* root);

} // namespace label_kit
