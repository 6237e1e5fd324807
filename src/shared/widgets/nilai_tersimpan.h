// NilaiTersimpan: the stored value a kit field was filled with, kept so the field gives it back unchanged while the
// user leaves it as filled. The number fields (KolomBulat, KolomAngka, KolomRupiahTersimpan) each hold one.
#pragma once

#include <QLineEdit>
#include <QString>

#include <optional>
#include <utility>

template <typename T> class NilaiTersimpan {
public:
    // Watches the field's line: any edit by the user (not a text set by the program) ends the stored value.
    // Called once, from the constructor of the field that holds this.
    void ikat(QLineEdit* baris)
    {
        baris_ = baris;
        QObject::connect(baris, &QLineEdit::textEdited, baris, [this] { nilai_.reset(); });
    }
    // Remembers nilai (nothing: no stored value) as the value that teks shows; the field then shows teks. Set
    // before the text, so whoever listens to the change already reads it.
    void simpan(std::optional<T> nilai, const QString& teks)
    {
        nilai_ = std::move(nilai);
        teks_ = nilai_ ? teks : QString();
    }
    // No stored value any more (the field is given a value of the user's kind).
    void lupakan()
    {
        nilai_.reset();
        teks_.clear();
    }
    // Whether the field no longer stands for the stored value: there is none, the user edited, or its text was
    // replaced by another.
    bool diubah() const { return !nilai_ || baris_->text() != teks_; }
    // The stored value; meaningful only while !diubah().
    const T& nilai() const { return *nilai_; }
    const std::optional<T>& ada() const { return nilai_; }

private:
    QLineEdit* baris_ = nullptr;
    std::optional<T> nilai_;
    QString teks_; // the text shown for the stored value
};
