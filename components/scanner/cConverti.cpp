/*
 * Each setter checks its value before storing it. Converti passes the three stored values to
 * BMPToJPG. It turns any result other than ConversioneRiuscita into an Errore, which carries the
 * routine's description.
 */
#include "cConverti.h"

#include "BMPToJPG.h"
#include "Errore.h"

#include <QFileInfo>

cConverti::cConverti(QObject *parent)
    : QObject(parent)
{
}

void cConverti::setConvertiBMPSource(const QString &valore)
{
    // A path naming a folder or a missing file is refused like an empty one.
    if (valore.isEmpty() || !QFileInfo(valore).isFile())
        throw Errore(ErroreSorgente, QStringLiteral("Specificare il percorso del file bmp sorgente"));
    m_sorgente = valore;
}

void cConverti::setConvertiBMPDestination(const QString &valore)
{
    if (valore.isEmpty())
        throw Errore(ErroreDestinazione, QStringLiteral("Specificare il percorso del file jpg destinazione"));
    m_destinazione = valore;
}

void cConverti::setConvertiBMPQuality(qint32 valore)
{
    // The bounds are inclusive: 10 and 100 are accepted, 9 or 101 throws ErroreArgomento.
    if (valore < 10 || valore > 100)
        throw Errore(ErroreArgomento, QStringLiteral("Chiamata di routine o argomento non validi."));
    m_qualita = valore;
}

void cConverti::Converti()
{
    // Keeps a shared owner's object alive through the handler.
    const std::shared_ptr<cConverti> trattenuto = weak_from_this().lock();
    // Before any setter has succeeded, the source and destination are empty and the quality is 0;
    // the values are passed as they stand.
    const qint16 esito = BMPToJPG(ConvertiBMPSource(), ConvertiBMPDestination(), ConvertiBMPQuality());
    if (esito != ConversioneRiuscita)
        throw Errore(ErroreConversione, QStringLiteral("Conversione del file bmp in jpg non riuscita. ")
                                            + DescrizioneConversione(esito));
    // A local copy is needed because the signal takes a non-const reference; a handler can change
    // it without touching m_destinazione.
    QString strNomeFile = ConvertiBMPDestination();
    // Last statement: the handler may release this object.
    emit ConversioneOk(strNomeFile);
}
