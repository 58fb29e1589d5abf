/*
 * Checks that a path is a Maildir folder or an mbox file, and keeps a read-only session over it.
 * SignOn validates the path and opens the session. Fetch lists the message headers, filters them
 * and sorts them oldest first. The Msg accessors read the message at m_indice. SignOff clears
 * everything, and SignOn calls it first.
 */
#include "CasellaPosta.h"

#include "ErroriCasella.h"
#include "Errore.h"
#include "IntestazioniPosta.h"
#include "MotivoDiSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

QString MotivoCasellaNonValida(const QString &posizione)
{
    if (posizione.isEmpty())
        return QStringLiteral("Nessuna casella di posta indicata.");
    const QString nome = QDir::toNativeSeparators(posizione);
    const QFileInfo info(posizione);
    if (!info.exists())
        return QStringLiteral("\"%1\" non esiste.").arg(nome);
    if (info.isDir()) {
        QStringList mancanti;
        // Collects every missing subfolder so the message can name all of them.
        for (const char *sotto : {"cur", "new", "tmp"})
            if (!QFileInfo(posizione + QLatin1Char('/') + QLatin1String(sotto)).isDir())
                mancanti << QLatin1String(sotto);
        if (mancanti.size() == 1)
            return QStringLiteral("La cartella \"%1\" non è una casella Maildir: manca la sottocartella %2.")
                .arg(nome, mancanti.constFirst());
        // Two or more missing are joined as "cur, new e tmp": the last is split off and joined
        // with "e".
        if (!mancanti.isEmpty()) {
            const QString ultima = mancanti.takeLast();
            return QStringLiteral("La cartella \"%1\" non è una casella Maildir: mancano le sottocartelle %2 e %3.")
                .arg(nome, mancanti.join(QStringLiteral(", ")), ultima);
        }
        // Only cur and new are listed, so only they need read and search (execute) permission. tmp
        // is just checked to exist.
        for (const char *sotto : {"cur", "new"}) {
            const QFileInfo cartella(posizione + QLatin1Char('/') + QLatin1String(sotto));
            if (!cartella.isReadable() || !cartella.isExecutable())
                return QStringLiteral("La sottocartella %1 della casella Maildir \"%2\" non è leggibile.")
                    .arg(QLatin1String(sotto), nome);
        }
        return {};
    }
    if (!info.isFile())
        return QStringLiteral("\"%1\" non è né una cartella Maildir né un file mbox.").arg(nome);
    // O_CLOEXEC keeps the descriptor out of any child process started while it is open.
    const int fd = ::open(QFile::encodeName(posizione).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int errore = errno;
        return QStringLiteral("Impossibile leggere il file \"%1\": %2.").arg(nome, MotivoDiSistema(errore));
    }
    const bool mbox = InizioMbox(fd);
    ::close(fd);
    if (!mbox)
        return QStringLiteral("Il file \"%1\" non è una casella mbox: non comincia con una riga \"From \".")
            .arg(nome);
    return {};
}

void CasellaPosta::SignOn(const QString &posizione)
{
    // The old session is closed before validating, so a throw below leaves no session open.
    SignOff();
    const QString motivo = MotivoCasellaNonValida(posizione);
    if (!motivo.isEmpty())
        throw Errore(ErroriCasella::AccessoFallito, motivo);
    // Stored absolute, so Fetch does not depend on the working directory at that time.
    m_posizione = QFileInfo(posizione).absoluteFilePath();
    // bounded(1, 0x7fffffff) yields 1 through 0x7ffffffe. It is never 0, the value SessionID uses
    // for no session.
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
    // The list is built in a local and assigned only at the end, so a throw from ElencaMaildir or
    // ElencaMbox leaves the previous fetch in place.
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
    // No range check: Messaggio returns an empty message for an index outside the set.
    m_indice = indice;
}

const RiepilogoMessaggio &CasellaPosta::Messaggio(int indice) const
{
    // The shared empty message lets the Msg accessors answer for any index, even with no fetch
    // yet.
    static const RiepilogoMessaggio vuoto;
    return indice >= 0 && indice < m_messaggi.size() ? m_messaggi[indice] : vuoto;
}
