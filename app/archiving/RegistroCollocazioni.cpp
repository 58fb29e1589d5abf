#include "RegistroCollocazioni.h"

#include "CartellaDiCopia.h"
#include "Errore.h"
#include "ErroriArchiviazione.h"
#include "MotivoDiSistema.h"
#include "Percorsi.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

using RegistroCollocazioni::Albero;
using RegistroCollocazioni::Collocazione;
using RegistroCollocazioni::Voce;

namespace
{
// The first line of a mark that holds a record; a mark of an earlier build
// is empty or holds entries without their size and what lies under them.
const QByteArray Intestazione = QByteArrayLiteral("collocazioni 2\n");
const QByteArray IntestazionePrecedente = QByteArrayLiteral("collocazioni 1\n");
// Begins the line of an entry under the placement that follows it.
const QByteArray Sotto = QByteArrayLiteral("+");

// A path one name at a time: never "..", so a record can name nothing
// outside the archive folder.
bool Relativo(const QString &percorso)
{
    if (percorso.isEmpty())
        return false;
    for (const QString &parte : percorso.split(QLatin1Char('/'))) {
        if (parte.isEmpty() || parte == QLatin1String(".") || parte == QLatin1String(".."))
            return false;
    }
    return true;
}

QByteArray Codifica(const QString &percorso)
{
    return QFile::encodeName(percorso).toPercentEncoding();
}

std::optional<QString> Decodifica(const QByteArray &campo)
{
    const QString percorso = QFile::decodeName(QByteArray::fromPercentEncoding(campo));
    if (!Relativo(percorso))
        return std::nullopt;
    return percorso;
}

// "inode:type:size:seconds:nanoseconds:seconds:nanoseconds", the times of
// the modification and of the status change.
QByteArray Scrivi(const Voce &v)
{
    QByteArray campo = QByteArray::number(qulonglong(v.inode)) + ':' + QByteArray::number(uint(v.tipo));
    for (const qint64 n : {v.dimensione, v.secondi, v.nanosecondi, v.secondiStato, v.nanosecondiStato})
        campo += ':' + QByteArray::number(n);
    return campo;
}

// An earlier build's entry is "inode:seconds:nanoseconds".
std::optional<Voce> LeggiVoce(const QByteArray &campo)
{
    const QList<QByteArray> parti = campo.split(':');
    if (parti.size() != 3 && parti.size() != 7)
        return std::nullopt;
    bool ok = true;
    const auto numero = [&](int i) {
        bool letto = false;
        const qint64 n = parti.at(i).toLongLong(&letto);
        ok = ok && letto;
        return n;
    };
    Voce v;
    bool inode = false;
    v.inode = ino_t(parti.at(0).toULongLong(&inode));
    if (parti.size() == 3) {
        v.secondi = numero(1);
        v.nanosecondi = numero(2);
    } else {
        v.tipo = mode_t(numero(1));
        v.dimensione = numero(2);
        v.secondi = numero(3);
        v.nanosecondi = numero(4);
        v.secondiStato = numero(5);
        v.nanosecondiStato = numero(6);
    }
    if (!ok || !inode)
        return std::nullopt;
    return v;
}

// The whole records of the mark. Each is written in one go after the
// entries under it; the lines a kill cut short were followed by no move.
QList<Collocazione> Leggi(const QString &segno)
{
    QFile file(segno);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A temporary copy of a document holds no record: only its first bytes are read.
    const QByteArray intestazione = file.read(Intestazione.size());
    const bool attuale = intestazione == Intestazione;
    if (!attuale && intestazione != IntestazionePrecedente)
        return {};
    QList<QByteArray> righe = file.readAll().split('\n');
    righe.removeLast();
    QList<Collocazione> collocazioni;
    Albero sotto;
    for (const QByteArray &riga : std::as_const(righe)) {
        const QList<QByteArray> campi = riga.split(' ');
        if (attuale && campi.size() == 3 && campi.at(0) == Sotto) {
            const std::optional<QString> percorso = Decodifica(campi.at(1));
            const std::optional<Voce> voce = LeggiVoce(campi.at(2));
            if (!percorso || !voce)
                return {};
            sotto.append({*percorso, *voce});
            continue;
        }
        if (campi.size() != 5)
            return {};
        const std::optional<QString> origine = Decodifica(campi.at(0));
        const std::optional<QString> posto = Decodifica(campi.at(1));
        const std::optional<Voce> messa = LeggiVoce(campi.at(2));
        const std::optional<Voce> tolta = LeggiVoce(campi.at(4));
        std::optional<QString> sostituito = QString();
        if (tolta && tolta->inode != 0)
            sostituito = Decodifica(campi.at(3));
        if (!origine || !posto || !messa || messa->inode == 0 || !tolta || !sostituito)
            return {};
        collocazioni.append({*origine, *posto, *messa, *sostituito, *tolta, sotto});
        sotto.clear();
    }
    return collocazioni;
}

// Two entries are one; the status change only when asked (a rename changes it).
bool Uguali(const Voce &a, const Voce &b, bool conStato)
{
    return a.inode == b.inode && a.tipo == b.tipo && a.dimensione == b.dimensione && a.secondi == b.secondi
        && a.nanosecondi == b.nanosecondi
        && (!conStato || (a.secondiStato == b.secondiStato && a.nanosecondiStato == b.nanosecondiStato));
}

// Adds what the folder open as fd holds, as paths under prefisso; closes fd.
void Visita(int fd, const QByteArray &prefisso, Albero &albero)
{
    DIR *cartella = ::fdopendir(fd);
    if (!cartella) {
        ::close(fd);
        return;
    }
    while (const dirent *voce = ::readdir(cartella)) {
        const char *nome = voce->d_name;
        if (qstrcmp(nome, ".") == 0 || qstrcmp(nome, "..") == 0)
            continue;
        const QByteArray percorso = prefisso.isEmpty() ? QByteArray(nome) : prefisso + '/' + nome;
        struct stat st {};
        // Gone meanwhile: listed without an entry, so it matches nothing.
        const bool trovata = ::fstatat(::dirfd(cartella), nome, &st, AT_SYMLINK_NOFOLLOW) == 0;
        albero.append({QFile::decodeName(percorso), trovata ? RegistroCollocazioni::VoceDi(st) : Voce()});
        if (trovata && S_ISDIR(st.st_mode)) {
            const int figlia = ::openat(::dirfd(cartella), nome, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (figlia >= 0)
                Visita(figlia, percorso, albero);
        }
    }
    ::closedir(cartella);
}

// Under percorso lies exactly what was recorded, every entry unchanged.
bool StessoAlbero(const QString &percorso, const Albero &registrato)
{
    const Albero trovato = RegistroCollocazioni::AlberoDi(percorso);
    if (trovato.size() != registrato.size())
        return false;
    QHash<QString, Voce> atteso;
    atteso.reserve(registrato.size());
    for (const auto &[nome, voce] : registrato)
        atteso.insert(nome, voce);
    for (const auto &[nome, voce] : trovato) {
        const auto voceAttesa = atteso.constFind(nome);
        if (voceAttesa == atteso.cend() || !Uguali(*voceAttesa, voce, true))
            return false;
    }
    return true;
}

// The entry at percorso, on the archive's file system.
std::optional<struct stat> Trovata(const QString &percorso, dev_t dispositivo)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(percorso).constData(), &st) != 0 || st.st_dev != dispositivo)
        return std::nullopt;
    return st;
}

// The entry at percorso is v as it was moved.
bool Stessa(const QString &percorso, const Voce &v, dev_t dispositivo)
{
    const std::optional<struct stat> st = Trovata(percorso, dispositivo);
    return st && Uguali(RegistroCollocazioni::VoceDi(*st), v, false);
}

// What the filing placed at percorso is there, to its last entry.
bool CollocazioneIntatta(const QString &percorso, const Collocazione &c, dev_t dispositivo)
{
    return Stessa(percorso, c.messa, dispositivo) && (!S_ISDIR(c.messa.tipo) || StessoAlbero(percorso, c.sotto));
}

// Every folder on the way from the archive folder to relativo is a folder, not a link.
bool SenzaCollegamenti(const QDir &radice, const QString &relativo)
{
    const QStringList parti = relativo.split(QLatin1Char('/'));
    QString cammino;
    for (qsizetype i = 0; i + 1 < parti.size(); ++i) {
        cammino += (i ? QStringLiteral("/") : QString()) + parti.at(i);
        if (!CartellaVera(radice.filePath(cammino)))
            return false;
    }
    return true;
}

bool Manca(const QString &percorso)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(percorso).constData(), &st) != 0 && errno == ENOENT;
}

bool Rinomina(const QString &da, const QString &a)
{
    return std::rename(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()) == 0;
}

// Never over an entry: a share that cannot tell the system so is checked first.
bool RinominaSenzaSostituire(const QString &da, const QString &a)
{
    const QByteArray origine = QFile::encodeName(da);
    const QByteArray arrivo = QFile::encodeName(a);
    if (::renameat2(AT_FDCWD, origine.constData(), AT_FDCWD, arrivo.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (!Manca(a)) {
        errno = EEXIST;
        return false;
    }
    return std::rename(origine.constData(), arrivo.constData()) == 0;
}

void Elimina(const QString &percorso, const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        QDir(percorso).removeRecursively();
    else
        ::unlink(QFile::encodeName(percorso).constData());
}

QString Nativo(const QString &relativo)
{
    return QDir::toNativeSeparators(relativo);
}

// Undoes one placement of a filing that did not commit.
class Annullamento
{
public:
    Annullamento(const QDir &radice, dev_t dispositivo, RegistroCollocazioni::Esito &esito)
        : m_radice(radice)
        , m_dispositivo(dispositivo)
        , m_esito(esito)
    {
    }

    void NonConfermata(const Collocazione &c)
    {
        const QString posto = m_radice.filePath(c.posto);
        const QString origine = m_radice.filePath(c.origine);
        const QString sostituito = this->sostituito(c);
        const bool raggiungibile = SenzaCollegamenti(m_radice, c.posto);
        if (raggiungibile && CollocazioneIntatta(posto, c, m_dispositivo)) {
            // Back where it was copied, for the sweep of its work folder to take.
            const bool rientrata =
                SenzaCollegamenti(m_radice, c.origine) && Manca(origine) && Rinomina(posto, origine);
            const std::optional<struct stat> st = rientrata ? std::nullopt : Trovata(posto, m_dispositivo);
            if (st)
                Elimina(posto, *st);
            if (rientrata && !CollocazioneIntatta(origine, c, m_dispositivo)) {
                // Changed while it was looked through: the user's, back in its place.
                if (Rinomina(origine, posto))
                    cambiata(c);
                else
                    nonRipristinata(QStringLiteral("Impossibile rimettere al suo posto %1, cambiato mentre si annullava "
                                                   "un'archiviazione interrotta (%2): resta in %3.")
                                        .arg(Nativo(c.posto), MotivoDiSistema(), Nativo(c.origine)));
            } else if (!Manca(posto)) {
                nonRipristinata(QStringLiteral("Impossibile togliere %1, collocato da un'archiviazione interrotta, "
                                               "dalla cartella dei documenti.")
                                    .arg(Nativo(c.posto)));
            }
        } else if (raggiungibile && Trovata(posto, m_dispositivo) && !Stessa(origine, c.messa, m_dispositivo)
                   && !(Manca(sostituito) && Stessa(posto, c.tolta, m_dispositivo))) {
            // Placed, and changed since: the user's work now.
            cambiata(c);
        }
        if (sostituito.isEmpty() || !Trovata(sostituito, m_dispositivo))
            return;
        if (!Cammino(c.posto))
            nonRimesso(c, QStringLiteral("la cartella che lo conteneva non è più una cartella"));
        else if (!Manca(posto))
            accanto(c);
        else if (!Rinomina(sostituito, posto))
            nonRimesso(c, MotivoDiSistema());
    }

    // The filing had committed: what it replaced is no one's any more, unless
    // it is not what was moved aside.
    void Confermata(const Collocazione &c)
    {
        const QString sostituito = this->sostituito(c);
        const std::optional<struct stat> st =
            sostituito.isEmpty() ? std::nullopt : Trovata(sostituito, m_dispositivo);
        if (!st)
            return;
        if (Uguali(RegistroCollocazioni::VoceDi(*st), c.tolta, false))
            Elimina(sostituito, *st);
        else if (Cammino(c.posto))
            accanto(c);
        else
            nonRimesso(c, QStringLiteral("la cartella che lo conteneva non è più una cartella"));
    }

private:
    void cambiata(const Collocazione &c)
    {
        m_esito.avvisi.append(QStringLiteral("Il contenuto di %1, collocato da un'archiviazione interrotta, è cambiato "
                                             "in seguito: resta nella cartella dei documenti.")
                                  .arg(Nativo(c.posto)));
    }

    QString sostituito(const Collocazione &c) const
    {
        return c.tolta.inode != 0 && SenzaCollegamenti(m_radice, c.sostituito) ? m_radice.filePath(c.sostituito)
                                                                               : QString();
    }

    // The folders on the way to relativo, made again where the user removed
    // them, so an original can come back; false where one is not a folder.
    bool Cammino(const QString &relativo) const
    {
        const QStringList parti = relativo.split(QLatin1Char('/'));
        QString cammino;
        for (qsizetype i = 0; i + 1 < parti.size(); ++i) {
            cammino += (i ? QStringLiteral("/") : QString()) + parti.at(i);
            const QString cartella = m_radice.filePath(cammino);
            if (!CartellaVera(cartella) && !(Manca(cartella) && m_radice.mkdir(cammino)))
                return false;
        }
        return true;
    }

    // What was moved aside comes back beside what took its place.
    void accanto(const Collocazione &c)
    {
        const qsizetype barra = c.posto.lastIndexOf(QLatin1Char('/'));
        for (int numero = 1; numero <= 100; ++numero) {
            const QString relativo =
                c.posto.left(barra + 1) + RegistroCollocazioni::NomeRipristinato(c.posto.mid(barra + 1), numero);
            if (RinominaSenzaSostituire(m_radice.filePath(c.sostituito), m_radice.filePath(relativo))) {
                m_esito.avvisi.append(QStringLiteral("L'originale di %1, tolto da un'archiviazione interrotta, è stato "
                                                     "ripristinato accanto come %2.")
                                          .arg(Nativo(c.posto), Nativo(relativo)));
                return;
            }
            if (errno != EEXIST && errno != ENOTEMPTY)
                break;
        }
        nonRimesso(c, MotivoDiSistema());
    }

    void nonRimesso(const Collocazione &c, const QString &motivo)
    {
        nonRipristinata(QStringLiteral("Impossibile rimettere al suo posto l'originale di %1, tolto da "
                                       "un'archiviazione interrotta (%2): resta in %3.")
                            .arg(Nativo(c.posto), motivo, Nativo(c.sostituito)));
    }

    void nonRipristinata(const QString &avviso)
    {
        m_esito.avvisi.append(avviso);
        m_esito.completo = false;
    }

    const QDir &m_radice;
    const dev_t m_dispositivo;
    RegistroCollocazioni::Esito &m_esito;
};
} // namespace

RegistroCollocazioni::Voce RegistroCollocazioni::VoceDi(const struct stat &st)
{
    return {st.st_ino,
            st.st_mode & S_IFMT,
            qint64(st.st_size),
            qint64(st.st_mtim.tv_sec),
            qint64(st.st_mtim.tv_nsec),
            qint64(st.st_ctim.tv_sec),
            qint64(st.st_ctim.tv_nsec)};
}

RegistroCollocazioni::Albero RegistroCollocazioni::AlberoDi(const QString &percorso)
{
    Albero albero;
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        Visita(fd, QByteArray(), albero);
    return albero;
}

QString RegistroCollocazioni::NomeRipristinato(const QString &nome, int numero)
{
    const QString segno = numero > 1 ? QStringLiteral(" (originale ripristinato %1)").arg(numero)
                                     : QStringLiteral(" (originale ripristinato)");
    // Before the extension, so the file still opens with its program.
    const qsizetype punto = nome.lastIndexOf(QLatin1Char('.'));
    if (punto <= 0)
        return nome + segno;
    return nome.left(punto) + segno + nome.mid(punto);
}

void RegistroCollocazioni::Annota(const QString &segno, const Collocazione &c)
{
    const bool sostituisce = c.tolta.inode != 0;
    QByteArray righe;
    for (const auto &[percorso, voce] : c.sotto)
        righe += Sotto + ' ' + Codifica(percorso) + ' ' + Scrivi(voce) + '\n';
    righe += Codifica(c.origine) + ' ' + Codifica(c.posto) + ' ' + Scrivi(c.messa) + ' '
        + (sostituisce ? Codifica(c.sostituito) : QByteArray("-")) + ' ' + Scrivi(c.tolta) + '\n';
    const int fd = ::open(QFile::encodeName(segno).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {};
    bool scritto = fd >= 0 && ::fstat(fd, &st) == 0;
    if (scritto && st.st_size == 0)
        righe.prepend(Intestazione);
    // One write, the placement's line last: what a kill cuts short was followed by no move.
    scritto = scritto && ::write(fd, righe.constData(), size_t(righe.size())) == righe.size();
    const int errore = errno;
    if (fd >= 0)
        ::close(fd);
    if (!scritto)
        throw Errore(errore == ENOSPC ? ErroriArchiviazione::DiscoPieno : ErroriArchiviazione::AccessoNegato,
                     QStringLiteral("Impossibile scrivere nella cartella di lavoro %1: %2")
                         .arg(QDir::toNativeSeparators(segno), MotivoDiSistema(errore)));
}

RegistroCollocazioni::Esito RegistroCollocazioni::Annulla(const QString &segno, const QString &cartellaArchivio,
                                                          const std::function<bool(const QString &nome)> &confermata)
{
    QList<Collocazione> collocazioni = Leggi(segno);
    Esito esito;
    for (const Collocazione &c : std::as_const(collocazioni)) {
        for (const QString &percorso : {c.origine, c.sostituito}) {
            const QString cartella = CartellaDiCopia::RadiceDi(percorso);
            if (!cartella.isEmpty())
                esito.cartelleDiLavoro.insert(cartella);
        }
    }
    struct stat archivio {};
    if (collocazioni.isEmpty())
        return esito;
    if (::stat(QFile::encodeName(cartellaArchivio).constData(), &archivio) != 0) {
        esito.completo = false;
        return esito;
    }
    // Every row is read before anything moves: not known whether it had committed, nothing is touched.
    QHash<QString, bool> confermate;
    try {
        for (const Collocazione &c : std::as_const(collocazioni)) {
            const QString nome = c.posto.section(QLatin1Char('/'), 0, 0);
            if (!confermate.contains(nome))
                confermate.insert(nome, confermata(nome));
        }
    } catch (const Errore &e) {
        esito.completo = false;
        esito.avvisi.append(QStringLiteral("Impossibile leggere l'archivio per annullare un'archiviazione interrotta "
                                           "(%1): sarà annullata dalla prossima archiviazione.")
                                .arg(e.Descrizione()));
        return esito;
    }
    const QDir radice(cartellaArchivio);
    Annullamento annullamento(radice, archivio.st_dev, esito);
    while (!collocazioni.isEmpty()) {
        const Collocazione c = collocazioni.takeLast();
        if (confermate.value(c.posto.section(QLatin1Char('/'), 0, 0)))
            annullamento.Confermata(c);
        else
            annullamento.NonConfermata(c);
    }
    return esito;
}
