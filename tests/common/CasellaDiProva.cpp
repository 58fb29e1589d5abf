/*
 * Builds test email messages as raw bytes and writes them into a throwaway mailbox, either a
 * Maildir folder tree or a single mbox file, kept inside the QTemporaryDir that each
 * CasellaDiProva owns. MessaggioDiProva produces the message text, aggiungi stores it as one
 * delivery numbered by a per-mailbox counter, and impronta hashes the mailbox's paths, bytes and
 * modification times. A test can take impronta before and after the program reads the mailbox and
 * compare the two.
 */
#include "CasellaDiProva.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

QByteArray MessaggioDiProva(const QByteArray &da, const QByteArray &oggetto, const QByteArray &testo,
                            const QList<AllegatoDiProva> &allegati, const QByteArray &altreIntestazioni)
{
    // The Message-ID comes from qHash of sender, subject and body, so the same three inputs give
    // the same ID within a run. altreIntestazioni is pasted as it stands, so each extra header
    // must end with its own "\n".
    QByteArray m = "From: " + da + "\nTo: Ufficio <ufficio@example.com>, \"Rossi, Anna\" <anna@example.com>\n"
                   "Cc: copia@example.com\nSubject: " + oggetto + "\nDate: Wed, 1 Mar 2006 09:00:00 +0100\n"
                   "Message-ID: <" + QByteArray::number(qHash(da + oggetto + testo)) + "@example.com>\n"
                   + altreIntestazioni + "MIME-Version: 1.0\n";
    if (allegati.isEmpty())
        return m + "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n" + testo + "\n";
    // The body is the first part, as text/plain, and each attachment follows as its own part
    // between the fixed boundaries.
    m += "Content-Type: multipart/mixed; boundary=\"=-confine-=\"\n\n--=-confine-=\n"
         "Content-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n" + testo + "\n";
    for (const AllegatoDiProva &a : allegati) {
        // a.nome goes in verbatim after "attachment; ", so it must be a whole parameter such as
        // filename="a.pdf".
        m += "--=-confine-=\nContent-Type: application/octet-stream\nContent-Disposition: attachment; " + a.nome
             + "\nContent-Transfer-Encoding: base64\n\n";
        const QByteArray b64 = a.contenuto.toBase64();
        // Base64 is cut into lines of at most 76 characters: 100 bytes give 136 characters,
        // written as a line of 76 and a line of 60.
        for (qsizetype i = 0; i < b64.size(); i += 76)
            m += b64.mid(i, 76) + "\n";
    }
    return m + "--=-confine-=--\n";
}

CasellaDiProva::CasellaDiProva(Tipo tipo)
    : m_tipo(tipo)
{
    // The temporary folder itself is the Maildir root, which needs cur, new and tmp; for mbox an
    // empty Inbox file is created so posizione names an existing file before any delivery.
    if (tipo == Tipo::Maildir) {
        for (const char *sotto : {"cur", "new", "tmp"})
            QDir(m_cartella.path()).mkpath(QLatin1String(sotto));
    } else {
        QFile f(posizione());
        f.open(QIODevice::WriteOnly);
    }
}

QString CasellaDiProva::posizione() const
{
    return m_tipo == Tipo::Maildir ? m_cartella.path() : m_cartella.filePath(QStringLiteral("Inbox"));
}

void CasellaDiProva::aggiungi(const QByteArray &messaggio, bool letto, qint64 consegna)
{
    ++m_numero;
    if (m_tipo == Tipo::Maildir) {
        // Delivery time first, then the counter: 1141203600 and the first message give
        // "1141203600.M1P1.prova", so two messages delivered in the same second still differ.
        // Unread ones go to new/ with no suffix, read ones to cur/ with the ":2,S" seen flag.
        const QString nome = QStringLiteral("%1.M%2P1.prova").arg(consegna).arg(m_numero);
        QFile f(letto ? m_cartella.filePath(QStringLiteral("cur/") + nome + QStringLiteral(":2,S"))
                      : m_cartella.filePath(QStringLiteral("new/") + nome));
        f.open(QIODevice::WriteOnly);
        f.write(messaggio);
        return;
    }
    // The mbox separator line takes the delivery time in local time, with English day and month
    // names from the C locale whatever the system's language.
    const QDateTime quando = QDateTime::fromSecsSinceEpoch(consegna);
    QByteArray voce = "From mittente@example.com "
                      + QLocale::c().toString(quando, QStringLiteral("ddd MMM d HH:mm:ss yyyy")).toLatin1() + "\n";
    if (letto)
        voce += "Status: RO\n";
    for (const QByteArray &riga : messaggio.split('\n')) {
        // The mbox escape of a body line that would start a new message, and
        // of one that looks escaped already.
        qsizetype maggiori = 0;
        // Leading '>' are skipped before the check, so "From x" becomes ">From x" and ">From x"
        // becomes ">>From x". A message ending in "\n" leaves an empty last piece, which adds the
        // blank line that closes the entry.
        while (maggiori < riga.size() && riga[maggiori] == '>')
            ++maggiori;
        voce += (riga.mid(maggiori).startsWith("From ") ? ">" + riga : riga) + "\n";
    }
    QFile f(posizione());
    // Opened in append mode so earlier deliveries stay in the file.
    f.open(QIODevice::Append);
    f.write(voce);
}

QByteArray CasellaDiProva::impronta() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Hidden entries are included, and the paths are sorted so the hash does not depend on listing
    // order. Each entry adds its path, its bytes when it opens as a file, and its modification
    // time in ms, so a rewrite with the same bytes still changes the result.
    QDirIterator it(m_cartella.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList percorsi;
    while (it.hasNext())
        percorsi.append(it.next());
    percorsi.sort();
    for (const QString &p : std::as_const(percorsi)) {
        hash.addData(p.toUtf8());
        QFile f(p);
        if (f.open(QIODevice::ReadOnly))
            hash.addData(&f);
        hash.addData(QByteArray::number(QFileInfo(p).lastModified().toMSecsSinceEpoch()));
    }
    return hash.result();
}
