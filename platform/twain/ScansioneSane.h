#pragma once

#include "LibreriaSane.h"
#include "Twain.h"

#include <QElapsedTimer>
#include <QImage>

#include <atomic>

// One use of one scanner: open, options, scan, close. The blocking calls
// (Apri, Acquisisci) run on a worker thread; Annulla may come from the
// window's thread while Acquisisci reads.
class ScansioneSane
{
public:
    explicit ScansioneSane(LibreriaSane &sane);
    ~ScansioneSane();
    ScansioneSane(const ScansioneSane &) = delete;
    ScansioneSane &operator=(const ScansioneSane &) = delete;

    // The scanners SANE finds (may take a while with network scanners).
    static QList<SorgenteTwain> Sorgenti(LibreriaSane &sane);

    int Apri(const QString &dispositivo);
    CapacitaTwain Capacita() const;
    // Sets the options of the next scan; an option the scanner lacks is skipped.
    int Imposta(const ImpostazioniTwain &impostazioni);
    int Acquisisci(QImage &immagine);
    void Annulla();
    // 0 to 100, or -1 while the amount is unknown.
    int Avanzamento() const { return m_avanzamento; }

private:
    SANE_Int IndiceOpzione(const char *nome) const;
    // The named option's descriptor (its index in indice), null when the scanner lacks it.
    const SANE_Option_Descriptor *Descrittore(const char *nome, SANE_Int *indice = nullptr) const;
    bool ImpostaTesto(const char *nome, const QString &valore);
    bool ImpostaNumero(const char *nome, double valore);
    QStringList Valori(const char *nome) const;
    void Cancella();

    LibreriaSane &m_sane;
    SANE_Handle m_handle = nullptr;
    std::atomic<int> m_avanzamento{-1};
    std::atomic<bool> m_annullata{false};
    std::atomic<bool> m_cancellata{false};
    // Of the last sane_start: when it was called (-1: never) and whether data has come in since.
    std::atomic<qint64> m_avvio{-1};
    std::atomic<bool> m_datiArrivati{false};
    QElapsedTimer m_orologio;
    bool m_convertiInBiancoNero = false;
};
