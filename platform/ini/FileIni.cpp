#include "FileIni.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>

#include <unistd.h>

namespace
{
struct Contenuto
{
    QStringList righe;
    QString fineRiga = QStringLiteral("\n");
    QByteArray dati; // the bytes as read
    // Set when the file exists but could not be read.
    QString errore;
};

Contenuto leggiFile(const QString &percorso)
{
    Contenuto c;
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) {
        if (f.exists())
            c.errore = QStringLiteral("Impossibile leggere il file: %1").arg(f.errorString());
        return c;
    }
    c.dati = f.readAll();
    const QByteArray &dati = c.dati;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString testo = utf8(dati);
    // A file written by a Windows editor is in its 8-bit code page: read it
    // as Latin-1 so that a write keeps the other values' letters.
    if (utf8.hasError())
        testo = QString::fromLatin1(dati);
    if (testo.startsWith(QChar(0xFEFF)))
        testo.remove(0, 1);
    if (testo.contains(QLatin1String("\r\n")))
        c.fineRiga = QStringLiteral("\r\n");
    c.righe = testo.split(QLatin1Char('\n'));
    for (QString &r : c.righe) {
        if (r.endsWith(QLatin1Char('\r')))
            r.chop(1);
    }
    // A final line end leaves one empty element that is not a line of its own.
    if (!c.righe.isEmpty() && c.righe.constLast().isEmpty())
        c.righe.removeLast();
    return c;
}

// Name of the section a line opens, or a null string when it opens none.
QString sezioneDi(const QString &riga)
{
    const QString t = riga.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    const int fine = t.indexOf(QLatin1Char(']'));
    return (fine < 0 ? t.mid(1) : t.mid(1, fine - 1)).trimmed();
}

bool chiaveDi(const QString &riga, QString *chiave, QString *valore)
{
    const QString t = riga.trimmed();
    if (t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return false;
    const int uguale = riga.indexOf(QLatin1Char('='));
    if (uguale < 0)
        return false;
    *chiave = riga.left(uguale).trimmed();
    if (valore)
        *valore = riga.mid(uguale + 1).trimmed();
    return true;
}

// A file the user may write in a folder where he may not create files (a
// shared installation) is written in place: over the old bytes, without
// emptying it first, and with the old bytes put back when the new ones do
// not fit, so a full disk never leaves it cut short. "" or the reason.
QString scriviSulPosto(const QString &percorso, const QByteArray &prima, const QByteArray &dati)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return f.errorString();
    if (f.write(dati) == dati.size() && f.resize(dati.size()) && ::fsync(f.handle()) == 0)
        return {};
    const QString motivo = f.errorString().isEmpty() ? QStringLiteral("scrittura su disco non riuscita") : f.errorString();
    f.seek(0);
    f.write(prima);
    f.resize(prima.size());
    ::fsync(f.handle());
    return motivo;
}

bool stessoNome(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

FileIni::FileIni(QString percorso)
    : m_percorso(std::move(percorso))
{
}

QString FileIni::leggi(const QString &sezione, const QString &chiave) const
{
    const Contenuto c = leggiFile(m_percorso);
    bool dentro = false;
    for (const QString &riga : c.righe) {
        const QString s = sezioneDi(riga);
        if (!s.isNull()) {
            dentro = stessoNome(s, sezione);
            continue;
        }
        QString k, v;
        if (dentro && chiaveDi(riga, &k, &v) && stessoNome(k, chiave))
            return v;
    }
    return QString(QLatin1String(""));
}

bool FileIni::scrivi(const QString &sezione, const QString &chiave, const QString &valore,
                     QString *errore) const
{
    auto rifiuta = [errore](const QString &motivo) {
        if (errore)
            *errore = motivo;
        return false;
    };
    const auto haFineRiga = [](const QString &s) {
        return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
    };
    if (haFineRiga(valore) || haFineRiga(sezione) || haFineRiga(chiave))
        return rifiuta(QStringLiteral("Il valore non può contenere un a capo."));
    if (sezione.trimmed().isEmpty() || sezione.contains(QLatin1Char(']')))
        return rifiuta(QStringLiteral("Nome di sezione non valido."));
    if (chiave.trimmed().isEmpty() || chiave.contains(QLatin1Char('=')))
        return rifiuta(QStringLiteral("Nome di chiave non valido."));

    Contenuto c = leggiFile(m_percorso);
    // Writing over a file that could not be read would lose its other keys.
    if (!c.errore.isEmpty())
        return rifiuta(c.errore);
    const QString nuovaRiga = chiave + QLatin1Char('=') + valore;

    int inizioSezione = -1; // index of the section header
    int ultimaDellaSezione = -1; // last non-blank line of that section
    bool scritto = false;
    for (int i = 0; i < c.righe.size() && !scritto; ++i) {
        const QString s = sezioneDi(c.righe.at(i));
        if (!s.isNull()) {
            if (inizioSezione >= 0)
                break;
            if (stessoNome(s, sezione))
                inizioSezione = ultimaDellaSezione = i;
            continue;
        }
        if (inizioSezione < 0)
            continue;
        QString k;
        if (chiaveDi(c.righe.at(i), &k, nullptr) && stessoNome(k, chiave)) {
            const QString &vecchia = c.righe.at(i);
            c.righe[i] = vecchia.left(vecchia.indexOf(QLatin1Char('='))).trimmed()
                         + QLatin1Char('=') + valore;
            scritto = true;
        } else if (!c.righe.at(i).trimmed().isEmpty()) {
            ultimaDellaSezione = i;
        }
    }
    if (!scritto) {
        if (inizioSezione >= 0) {
            c.righe.insert(ultimaDellaSezione + 1, nuovaRiga);
        } else {
            c.righe.append(QLatin1Char('[') + sezione + QLatin1Char(']'));
            c.righe.append(nuovaRiga);
        }
    }

    const QByteArray dati = (c.righe.join(c.fineRiga) + c.fineRiga).toUtf8();
    QSaveFile f(m_percorso);
    if (!f.open(QIODevice::WriteOnly)) {
        if (!QFileInfo(m_percorso).isFile())
            return rifiuta(f.errorString());
        const QString motivo = scriviSulPosto(m_percorso, c.dati, dati);
        if (!motivo.isEmpty())
            return rifiuta(motivo);
        return true;
    }
    if (f.write(dati) != dati.size() || !f.commit())
        return rifiuta(f.errorString());
    return true;
}
