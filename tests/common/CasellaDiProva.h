#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// An attachment of a test message: the raw parameter text that names it
// (as it stands in Content-Disposition, e.g. `filename="a.pdf"`) and its bytes.
struct AllegatoDiProva
{
    QByteArray nome;
    QByteArray contenuto;
};

// A multipart message (a plain one when there is no attachment), LF line ends.
QByteArray MessaggioDiProva(const QByteArray &da, const QByteArray &oggetto, const QByteArray &testo,
                            const QList<AllegatoDiProva> &allegati = {}, const QByteArray &altreIntestazioni = {});

// A mailbox written by the tests: a Maildir folder or an mbox file.
class CasellaDiProva
{
public:
    enum class Tipo { Maildir, Mbox };
    explicit CasellaDiProva(Tipo tipo);

    QString posizione() const;
    // Delivered at consegna (seconds since 1970); read ones get the S flag
    // (Maildir) or "Status: RO" (mbox).
    void aggiungi(const QByteArray &messaggio, bool letto = false, qint64 consegna = 1141203600);
    // Every name and byte of the mailbox, to show it was never changed.
    QByteArray impronta() const;

private:
    Tipo m_tipo;
    QTemporaryDir m_cartella;
    int m_numero = 0;
};
