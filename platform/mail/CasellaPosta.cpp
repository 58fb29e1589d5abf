#include "CasellaPosta.h"

#include "ErroriCasella.h"
#include "Errore.h"
#include "IntestazioniPosta.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

void CasellaPosta::SignOn(const QString &posizione)
{
    SignOff();
    const QFileInfo info(posizione);
    const bool maildir = info.isDir() && QFileInfo(posizione + QStringLiteral("/cur")).isDir()
                         && QFileInfo(posizione + QStringLiteral("/new")).isDir();
    const bool mbox = info.isFile() && info.isReadable();
    if (posizione.isEmpty() || (!maildir && !mbox))
        throw Errore(ErroriCasella::AccessoFallito,
                     QStringLiteral("%1 non è una casella di posta leggibile (cartella Maildir o file mbox).")
                         .arg(QDir::toNativeSeparators(posizione)));
    m_posizione = info.absoluteFilePath();
    m_sessione = qint64(QRandomGenerator::global()->bounded(1u, 0x7fffffffu));
}

void CasellaPosta::SignOff()
{
    m_sessione = 0;
    m_posizione.clear();
    m_messaggi.clear();
    m_indice = 0;
}

void CasellaPosta::Fetch()
{
    if (m_sessione == 0)
        throw Errore(ErroriCasella::AccessoFallito, QStringLiteral("Nessuna sessione di posta aperta."));
    QList<RiepilogoMessaggio> messaggi = QFileInfo(m_posizione).isDir() ? ElencaMaildir(m_posizione)
                                                                        : ElencaMbox(m_posizione);
    if (FetchUnreadOnly)
        messaggi.removeIf([](const RiepilogoMessaggio &m) { return !m.NonLetto; });
    // Oldest first; messages without a date before the others.
    std::stable_sort(messaggi.begin(), messaggi.end(), [](const RiepilogoMessaggio &a, const RiepilogoMessaggio &b) {
        if (a.DataRicezione.isValid() != b.DataRicezione.isValid())
            return !a.DataRicezione.isValid();
        return a.DataRicezione < b.DataRicezione;
    });
    m_messaggi = std::move(messaggi);
    m_indice = 0;
}

void CasellaPosta::setMsgIndex(int indice)
{
    m_indice = indice;
}

const RiepilogoMessaggio &CasellaPosta::Messaggio(int indice) const
{
    static const RiepilogoMessaggio vuoto;
    return indice >= 0 && indice < m_messaggi.size() ? m_messaggi[indice] : vuoto;
}
