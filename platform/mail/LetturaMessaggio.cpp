/*
 * Reads a listed message in full: its To, Cc and Bcc recipients, its text, and optionally its
 * attachments written to disk. LeggiMessaggio opens the message through ApriMessaggio, flattens
 * address groups, and walks the MIME tree with Visita. Visita sorts leaf parts into text and
 * attachments and remembers the first plain and HTML body. Text parts are decoded into memory
 * through ScriviContenuto and joined, and attachments are streamed through the same function into
 * new files, one numbered folder each. Content from an mbox passes the unescape filter on its way.
 */
#include "LetturaMessaggio.h"

#include "ErroriCasella.h"
#include "Errore.h"
#include "FiltroMbox.h"
#include "IntestazioniPosta.h"
#include "MotivoDiSistema.h"
#include "NomeAllegato.h"
#include "TestoMime.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The pointers belong to the message tree and are used only while LeggiMessaggio holds the
// message.
struct PartiMessaggio
{
    QList<GMimeObject *> testi; // the message text, in order
    QList<GMimeObject *> allegati;
    // The body as earlier versions read it: the first text part not marked
    // as an attachment, else the first HTML one.
    GMimeObject *primoTesto = nullptr;
    GMimeObject *primoHtml = nullptr;
};

bool TipoTesto(GMimeObject *parte, const char *sottotipo)
{
    GMimeContentType *tipo = g_mime_object_get_content_type(parte);
    return tipo && g_mime_content_type_is_type(tipo, "text", sottotipo);
}

bool DisposizioneAllegato(GMimeObject *parte)
{
    GMimeContentDisposition *disposizione = g_mime_object_get_content_disposition(parte);
    return disposizione && g_mime_content_disposition_is_attachment(disposizione);
}

// A part is an attachment when it has a name or is marked as one; inline
// text without a name (a mailing list's footer) is part of the message text.
bool Allegato(GMimeObject *parte)
{
    // Called only on leaf parts. An inline text/plain part with no file name is text, while an
    // inline image/png part without a name is still an attachment, being neither plain text nor
    // HTML.
    return DisposizioneAllegato(parte) || g_mime_part_get_filename(GMIME_PART(parte))
           || !(TipoTesto(parte, "plain") || TipoTesto(parte, "html"));
}

// Of the alternatives one is the text, the plain one when there is one;
// the others give no text (their named parts are still attachments).
int AlternativaScelta(GMimeMultipart *alternative)
{
    const int quante = g_mime_multipart_get_count(alternative);
    for (int i = 0; i < quante; ++i) {
        GMimeObject *parte = g_mime_multipart_get_part(alternative, i);
        if (GMIME_IS_PART(parte) && !Allegato(parte) && TipoTesto(parte, "plain"))
            return i;
    }
    // With no plain alternative the first one is taken: for text/html then text/plain the result
    // is 1, and for text/html then image/png it is 0.
    return 0;
}

void Visita(GMimeObject *parte, PartiMessaggio &parti, bool senzaTesto = false)
{
    if (GMIME_IS_MULTIPART(parte)) {
        GMimeMultipart *multipart = GMIME_MULTIPART(parte);
        GMimeContentType *tipo = g_mime_object_get_content_type(parte);
        // Any other multipart gives -1, so every child may carry text. Once senzaTesto is set, it
        // stays set for the whole subtree, nested alternatives included.
        const int scelta = tipo && g_mime_content_type_is_type(tipo, "multipart", "alternative")
                               ? AlternativaScelta(multipart)
                               : -1;
        const int quante = g_mime_multipart_get_count(multipart);
        for (int i = 0; i < quante; ++i)
            Visita(g_mime_multipart_get_part(multipart, i), parti, senzaTesto || (scelta >= 0 && i != scelta));
    } else if (GMIME_IS_MESSAGE_PART(parte)) {
        // An attached message is not walked into; it is saved whole.
        parti.allegati.append(parte);
    } else if (GMIME_IS_PART(parte)) {
        // This choice ignores senzaTesto, so an unchosen HTML alternative can still become
        // primoHtml. A part counts here whenever it is not marked as an attachment, even if it has
        // a file name.
        if (!DisposizioneAllegato(parte)) {
            if (!parti.primoTesto && TipoTesto(parte, "plain"))
                parti.primoTesto = parte;
            else if (!parti.primoHtml && TipoTesto(parte, "html"))
                parti.primoHtml = parte;
        }
        if (Allegato(parte))
            parti.allegati.append(parte);
        else if (!senzaTesto)
            parti.testi.append(parte);
    }
}

// The part's content decoded (an attached message whole) into uscita; from
// an mbox with the mbox escape undone first. Returns -1 on a failed write.
gint64 ScriviContenuto(GMimeObject *parte, GMimeStream *uscita, bool mbox)
{
    OggettoGMime<GMimeStream> filtrato(g_mime_stream_filter_new(uscita));
    // Filters run in the order added, so the unescape sees the lines as they lie in the mbox,
    // before any decoding.
    if (mbox)
        g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtrato.get()), FiltroEscapeMbox().get());
    gint64 scritti = 0;
    if (GMIME_IS_MESSAGE_PART(parte)) {
        // An attached message is written whole, headers and body, without content decoding.
        if (GMimeMessage *interno = g_mime_message_part_get_message(GMIME_MESSAGE_PART(parte)))
            scritti = g_mime_object_write_to_stream(GMIME_OBJECT(interno), nullptr, filtrato.get());
    } else if (GMimeDataWrapper *contenuto = g_mime_part_get_content(GMIME_PART(parte))) {
        const GMimeContentEncoding codifica = g_mime_data_wrapper_get_encoding(contenuto);
        // Only these three encodings are decoded; 7bit, 8bit and binary content is copied as it
        // is.
        if (codifica == GMIME_CONTENT_ENCODING_BASE64 || codifica == GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE
            || codifica == GMIME_CONTENT_ENCODING_UUENCODE) {
            const OggettoGMime<GMimeFilter> decodifica(g_mime_filter_basic_new(codifica, FALSE));
            g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtrato.get()), decodifica.get());
        }
        GMimeStream *grezzo = g_mime_data_wrapper_get_stream(contenuto);
        // Rewinding the raw stream matters because a part can be written twice, as when the first
        // text part is read again for TestoPrecedente.
        scritti = g_mime_stream_reset(grezzo) == 0 ? g_mime_stream_write_to_stream(grezzo, filtrato.get()) : -1;
    }
    // The flush pushes out what the filters still hold, such as a line the mbox filter held back.
    return scritti < 0 || g_mime_stream_flush(filtrato.get()) != 0 ? -1 : scritti;
}

QString TestoParte(GMimeObject *parte, bool mbox)
{
    OggettoGMime<GMimeStream> memoria(g_mime_stream_mem_new());
    ScriviContenuto(parte, memoria.get(), mbox);
    GByteArray *byte = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memoria.get()));
    const char *charset = g_mime_object_get_content_type_parameter(parte, "charset");
    // A missing charset is passed on as an empty one and left to DecodificaTesto.
    QString testo = DecodificaTesto(QByteArray(reinterpret_cast<const char *>(byte->data), qsizetype(byte->len)),
                                    QByteArray(charset ? charset : ""));
    // Line ends become "\n" before an HTML part is turned into text.
    testo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return TipoTesto(parte, "html") ? TestoDaHtml(testo) : testo;
}

// The text parts one after the other, each on lines of its own.
QString Testo(const QList<GMimeObject *> &testi, bool mbox)
{
    QString testo;
    for (GMimeObject *parte : testi) {
        // A newline is added only where the text so far lacks one: "a" then "b" gives "a\nb", and
        // so does "a\n" then "b".
        if (!testo.isEmpty() && !testo.endsWith(QLatin1Char('\n')))
            testo += QLatin1Char('\n');
        testo += TestoParte(parte, mbox);
    }
    return testo;
}

void AggiungiDestinatari(InternetAddressList *lista, TipoDestinatario tipo, QList<DestinatarioPosta> &destinatari)
{
    if (!lista)
        return;
    const int quanti = internet_address_list_length(lista);
    for (int i = 0; i < quanti; ++i) {
        InternetAddress *indirizzo = internet_address_list_get_address(lista, i);
        if (INTERNET_ADDRESS_IS_GROUP(indirizzo)) {
            // Group members are listed one by one under the group's recipient type, and the group
            // itself gives no entry.
            AggiungiDestinatari(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(indirizzo)), tipo, destinatari);
            continue;
        }
        DestinatarioPosta destinatario;
        destinatario.Tipo = tipo;
        destinatario.Nome = NomeVisualizzato(indirizzo);
        if (INTERNET_ADDRESS_IS_MAILBOX(indirizzo))
            destinatario.Indirizzo =
                QString::fromUtf8(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(indirizzo)));
        destinatari.append(destinatario);
    }
}

// A name for a part that gives none, from its type.
QString EstensioneDelTipo(GMimeObject *parte)
{
    static const QHash<QString, QString> estensioni = {
        {QStringLiteral("application/pdf"), QStringLiteral(".pdf")},
        {QStringLiteral("image/jpeg"), QStringLiteral(".jpg")},
        {QStringLiteral("image/png"), QStringLiteral(".png")},
        {QStringLiteral("image/gif"), QStringLiteral(".gif")},
        {QStringLiteral("image/tiff"), QStringLiteral(".tif")},
        {QStringLiteral("text/plain"), QStringLiteral(".txt")},
        {QStringLiteral("text/html"), QStringLiteral(".html")},
        {QStringLiteral("text/calendar"), QStringLiteral(".ics")},
        {QStringLiteral("application/zip"), QStringLiteral(".zip")},
    };
    GMimeContentType *tipo = g_mime_object_get_content_type(parte);
    if (!tipo)
        return {};
    char *mime = g_mime_content_type_get_mime_type(tipo);
    // The key is lower-cased to match the table, so "Image/PNG" still gives ".png"; an unknown
    // type gives an empty string.
    const QString chiave = QString::fromUtf8(mime).toLower();
    g_free(mime);
    return estensioni.value(chiave);
}

QString NomeDellaParte(GMimeObject *parte)
{
    if (GMIME_IS_MESSAGE_PART(parte)) {
        const char *dato = g_mime_object_get_content_disposition_parameter(parte, "filename");
        QString nome = dato ? QString::fromUtf8(dato) : QString();
        GMimeMessage *interno = g_mime_message_part_get_message(GMIME_MESSAGE_PART(parte));
        if (nome.isEmpty() && interno && g_mime_message_get_subject(interno)) {
            // A subject is text, not a path: "Ordine 5/2006" keeps both parts.
            nome = QString::fromUtf8(g_mime_message_get_subject(interno));
            nome.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
        }
        // When NomeAllegato reduces the name to "allegato", "messaggio" is used instead. ".eml" is
        // then added unless the name already ends with it, in any case.
        if (NomeAllegato(nome) == QLatin1String("allegato"))
            nome = QStringLiteral("messaggio");
        if (!nome.endsWith(QLatin1String(".eml"), Qt::CaseInsensitive))
            nome += QStringLiteral(".eml");
        return NomeAllegato(nome);
    }
    const char *dato = g_mime_part_get_filename(GMIME_PART(parte));
    const QString nome = dato ? QString::fromUtf8(dato) : QString();
    const QString sicuro = NomeAllegato(nome);
    // A nameless PDF part thus gets NomeAllegato("allegato.pdf"). A part whose type is not in the
    // table keeps the name NomeAllegato gave.
    return sicuro == QLatin1String("allegato") ? NomeAllegato(sicuro + EstensioneDelTipo(parte)) : sicuro;
}

Errore ScritturaFallita(const QString &nome, int numeroErrore)
{
    // Full disk, quota and file-size errors map to DiscoPieno; every other errno maps to Generico.
    return Errore(numeroErrore == ENOSPC || numeroErrore == EDQUOT || numeroErrore == EFBIG ? ErroriCasella::DiscoPieno
                                                                                            : ErroriCasella::Generico,
                  QStringLiteral("Impossibile salvare l'allegato %1: %2")
                      .arg(nome, MotivoDiSistema(numeroErrore)));
}

// Streams the part (decoded) or the attached message to a new file.
void ScriviParte(GMimeObject *parte, const QString &percorso, const QString &nome, bool mbox)
{
    // O_EXCL makes the open fail on any existing entry at the path, links included, so nothing is
    // overwritten; 0600 leaves the file to its owner.
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw ScritturaFallita(nome, errno);
    OggettoGMime<GMimeStream> uscita(g_mime_stream_fs_new(fd));
    // errno is cleared so that a failure which sets none is reported as EIO rather than as an
    // older errno.
    errno = 0;
    // The explicit close is checked too, because a write error may show only there; the fs stream
    // owns the descriptor.
    if (ScriviContenuto(parte, uscita.get(), mbox) < 0 || g_mime_stream_flush(uscita.get()) != 0
        || g_mime_stream_close(uscita.get()) != 0)
        throw ScritturaFallita(nome, errno ? errno : EIO);
}
} // namespace

ContenutoMessaggio LeggiMessaggio(const RiepilogoMessaggio &riepilogo, const QString &cartellaAllegati)
{
    const OggettoGMime<GMimeMessage> messaggio = ApriMessaggio(riepilogo);
    ContenutoMessaggio contenuto;
    AggiungiDestinatari(g_mime_message_get_addresses(messaggio.get(), GMIME_ADDRESS_TYPE_TO),
                        TipoDestinatario::Principale, contenuto.Destinatari);
    AggiungiDestinatari(g_mime_message_get_addresses(messaggio.get(), GMIME_ADDRESS_TYPE_CC), TipoDestinatario::Copia,
                        contenuto.Destinatari);
    AggiungiDestinatari(g_mime_message_get_addresses(messaggio.get(), GMIME_ADDRESS_TYPE_BCC),
                        TipoDestinatario::CopiaNascosta, contenuto.Destinatari);

    PartiMessaggio parti;
    if (GMimeObject *corpo = g_mime_message_get_mime_part(messaggio.get()))
        Visita(corpo, parti);
    const bool mbox = riepilogo.Marcatore >= 0;
    contenuto.Testo = Testo(parti.testi, mbox);
    // TestoPrecedente is set only when it differs from the joined text, so it stays empty when
    // both readings agree.
    if (GMimeObject *primo = parti.primoTesto ? parti.primoTesto : parti.primoHtml) {
        const QString precedente = TestoParte(primo, false);
        if (precedente != contenuto.Testo)
            contenuto.TestoPrecedente = precedente;
    }

    // Without a folder no attachment is written, and Allegati stays empty.
    if (cartellaAllegati.isEmpty())
        return contenuto;
    for (qsizetype i = 0; i < parti.allegati.size(); ++i) {
        AllegatoPosta allegato;
        allegato.Nome = NomeDellaParte(parti.allegati[i]);
        // A folder per attachment: two parts of one name never meet.
        const QString cartella = cartellaAllegati + QLatin1Char('/') + QString::number(i + 1);
        // Folders are named 1, 2, 3 in part order. mkdir fails on an existing folder, and that
        // error stops the reading.
        if (::mkdir(QFile::encodeName(cartella).constData(), 0700) != 0)
            throw ScritturaFallita(allegato.Nome, errno);
        allegato.Percorso = cartella + QLatin1Char('/') + allegato.Nome;
        ScriviParte(parti.allegati[i], allegato.Percorso, allegato.Nome, mbox);
        contenuto.Allegati.append(allegato);
    }
    return contenuto;
}
