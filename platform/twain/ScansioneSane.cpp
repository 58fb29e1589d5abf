/*
 * Drives one SANE device through the loaded library: it lists devices, opens one, reads its
 * options, turns TWAIN-style settings into option values and reads one scan, frame by frame, into
 * a QImage. Options are found by name, and values are set through ImpostaTesto or ImpostaNumero,
 * which snap numbers to what the scanner allows. Annulla may be called while Acquisisci runs; both
 * end the scan through Cancella, which calls sane_cancel at most once per object and may first
 * wait for the driver's reader to start.
 */
#include "ScansioneSane.h"

#include "ImmagineSane.h"

#include <QThread>

#include <sane/saneopts.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
bool Attiva(const SANE_Option_Descriptor *d)
{
    // An option is used only when it is active and can be set by software.
    return d && SANE_OPTION_IS_ACTIVE(d->cap) && SANE_OPTION_IS_SETTABLE(d->cap);
}

// A word of a numeric option as a number: fixed-point or whole.
double Numero(const SANE_Option_Descriptor *d, SANE_Word w)
{
    // SANE_UNFIX turns a 16.16 fixed-point word into a double.
    return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : double(w);
}

// Whether a scan source names the document feeder.
bool DaAlimentatore(const QString &sorgente)
{
    const QString l = sorgente.toLower();
    return l.contains(QLatin1String("adf")) || l.contains(QLatin1String("feeder"));
}

// The result for a SANE status.
int EsitoDaStato(SANE_Status stato)
{
    switch (stato) {
    case SANE_STATUS_GOOD: return TWAIN_OK;
    case SANE_STATUS_CANCELLED: return TWAIN_ANNULLATO;
    case SANE_STATUS_DEVICE_BUSY: return TWAIN_OCCUPATO;
    case SANE_STATUS_JAMMED: return TWAIN_INCEPPATO;
    case SANE_STATUS_NO_DOCS: return TWAIN_SENZA_FOGLI;
    case SANE_STATUS_COVER_OPEN: return TWAIN_COPERCHIO_APERTO;
    case SANE_STATUS_EOF: return TWAIN_IMMAGINE_INCOMPLETA;
    default: return TWAIN_ERRORE_SCANNER;
    }
}
} // namespace

ScansioneSane::ScansioneSane(LibreriaSane &sane)
    : m_sane(sane)
{
    m_orologio.start();
}

ScansioneSane::~ScansioneSane()
{
    // Ends any scan still running before the handle is closed.
    if (m_handle) {
        Cancella();
        m_sane.close(m_handle);
    }
}

QList<SorgenteTwain> ScansioneSane::Sorgenti(LibreriaSane &sane)
{
    QList<SorgenteTwain> sorgenti;
    const SANE_Device **elenco = nullptr;
    // SANE_FALSE asks for network devices as well as local ones.
    if (sane.get_devices(&elenco, SANE_FALSE) != SANE_STATUS_GOOD || !elenco)
        return sorgenti;
    for (int i = 0; elenco[i]; ++i) {
        const SANE_Device *d = elenco[i];
        // The result is "vendor model", trimmed so that an empty vendor leaves no leading space;
        // when both are empty, the device name stands in.
        QString descrizione = QStringLiteral("%1 %2").arg(QString::fromUtf8(d->vendor), QString::fromUtf8(d->model)).trimmed();
        sorgenti.append({QString::fromUtf8(d->name), descrizione.isEmpty() ? QString::fromUtf8(d->name) : descrizione});
    }
    return sorgenti;
}

int ScansioneSane::Apri(const QString &dispositivo)
{
    const SANE_Status stato = m_sane.open(dispositivo.toUtf8().constData(), &m_handle);
    if (stato != SANE_STATUS_GOOD) {
        m_handle = nullptr;
        // SANE_STATUS_INVAL is reported as no scanner; other failures are mapped through
        // EsitoDaStato.
        return stato == SANE_STATUS_INVAL ? TWAIN_NESSUNO_SCANNER : EsitoDaStato(stato);
    }
    return TWAIN_OK;
}

SANE_Int ScansioneSane::IndiceOpzione(const char *nome) const
{
    // The search starts at 1 because option 0 of a SANE device holds the count of options; it ends
    // at the first index with no descriptor, returning -1.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor *d = m_sane.get_option_descriptor(m_handle, i);
        if (!d)
            return -1;
        if (d->name && std::strcmp(d->name, nome) == 0)
            return i;
    }
}

const SANE_Option_Descriptor *ScansioneSane::Descrittore(const char *nome, SANE_Int *indice) const
{
    const SANE_Int i = IndiceOpzione(nome);
    if (indice)
        *indice = i;
    // An unknown name gives -1 in indice and a null descriptor.
    return i > 0 ? m_sane.get_option_descriptor(m_handle, i) : nullptr;
}

QStringList ScansioneSane::Valori(const char *nome) const
{
    QStringList valori;
    const SANE_Option_Descriptor *d = Descrittore(nome);
    if (!Attiva(d))
        return valori;
    if (d->constraint_type == SANE_CONSTRAINT_STRING_LIST) {
        for (const SANE_String_Const *s = d->constraint.string_list; *s; ++s)
            valori.append(QString::fromUtf8(*s));
    } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST) {
        const SANE_Word *w = d->constraint.word_list;
        // w[0] holds the count of the words that follow it.
        for (SANE_Word k = 1; k <= w[0]; ++k)
            valori.append(QString::number(Numero(d, w[k])));
    }
    return valori;
}

bool ScansioneSane::ImpostaTesto(const char *nome, const QString &valore)
{
    SANE_Int i = 0;
    const SANE_Option_Descriptor *d = Descrittore(nome, &i);
    if (!Attiva(d))
        return false;
    switch (d->type) {
    case SANE_TYPE_BOOL: {
        const QString v = valore.toLower();
        // Any other text, such as "no", sets false.
        SANE_Word w = v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1");
        return m_sane.control_option(m_handle, i, SANE_ACTION_SET_VALUE, &w, nullptr) == SANE_STATUS_GOOD;
    }
    case SANE_TYPE_INT:
    case SANE_TYPE_FIXED: {
        bool ok = false;
        const double n = valore.toDouble(&ok);
        // Numbers go through ImpostaNumero, so they are snapped to the allowed values.
        return ok && ImpostaNumero(nome, n);
    }
    case SANE_TYPE_STRING: {
        QByteArray buffer = valore.toUtf8();
        // The text and its terminating zero must fit in the option's size; a longer text is
        // refused rather than cut.
        if (buffer.size() >= d->size)
            return false;
        // Padded with zeros to the full size of the option's value.
        buffer.resize(d->size, '\0');
        return m_sane.control_option(m_handle, i, SANE_ACTION_SET_VALUE, buffer.data(), nullptr) == SANE_STATUS_GOOD;
    }
    default:
        return false;
    }
}

bool ScansioneSane::ImpostaNumero(const char *nome, double valore)
{
    SANE_Int i = 0;
    const SANE_Option_Descriptor *d = Descrittore(nome, &i);
    // Only single-word numbers are handled; array options are refused.
    if (!Attiva(d) || (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED) || d->size != sizeof(SANE_Word))
        return false;
    const bool fisso = d->type == SANE_TYPE_FIXED;
    // The nearest value the scanner allows.
    if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
        const SANE_Range *r = d->constraint.range;
        const double minimo = Numero(d, r->min);
        const double passo = Numero(d, r->quant);
        valore = std::clamp(valore, minimo, Numero(d, r->max));
        if (r->quant > 0)
            valore = minimo + std::round((valore - minimo) / passo) * passo;
    } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list[0] > 0) {
        const SANE_Word *w = d->constraint.word_list;
        double migliore = Numero(d, w[1]);
        for (SANE_Word k = 2; k <= w[0]; ++k) {
            // The nearest entry wins; on a tie, the earlier entry is kept.
            if (std::abs(Numero(d, w[k]) - valore) < std::abs(migliore - valore))
                migliore = Numero(d, w[k]);
        }
        valore = migliore;
    }
    // Resolution is a fixed-point number in some backends: at its default
    // an integer written there would mean a fraction of a dot per inch.
    SANE_Word w = fisso ? SANE_FIX(valore) : SANE_Word(std::lround(valore));
    return m_sane.control_option(m_handle, i, SANE_ACTION_SET_VALUE, &w, nullptr) == SANE_STATUS_GOOD;
}

CapacitaTwain ScansioneSane::Capacita() const
{
    CapacitaTwain c;
    const QStringList modi = Valori(SANE_NAME_SCAN_MODE);
    if (!modi.isEmpty()) {
        // When the scanner lists modes, colour and gray are offered only if some mode name
        // mentions them.
        c.colori = false;
        c.grigi = false;
        for (const QString &m : modi) {
            const QString l = m.toLower();
            c.colori = c.colori || l.contains(QLatin1String("color")) || l.contains(QLatin1String("colour"));
            c.grigi = c.grigi || l.contains(QLatin1String("gray")) || l.contains(QLatin1String("grey"));
        }
    }
    // Black and white is always offered: a gray scan is made into it when needed.
    c.biancoNero = true;
    const SANE_Option_Descriptor *d = Descrittore(SANE_NAME_SCAN_RESOLUTION);
    if (Attiva(d)) {
        // A range gives its bounds; a word list gives its smallest and largest entries, so {150,
        // 75, 300} gives 75..300.
        if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
            c.risoluzioneMinima = Numero(d, d->constraint.range->min);
            c.risoluzioneMassima = Numero(d, d->constraint.range->max);
        } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list[0] > 0) {
            const SANE_Word *w = d->constraint.word_list;
            c.risoluzioneMinima = c.risoluzioneMassima = Numero(d, w[1]);
            for (SANE_Word k = 2; k <= w[0]; ++k) {
                c.risoluzioneMinima = std::min(c.risoluzioneMinima, Numero(d, w[k]));
                c.risoluzioneMassima = std::max(c.risoluzioneMassima, Numero(d, w[k]));
            }
        }
    }
    for (const QString &s : Valori(SANE_NAME_SCAN_SOURCE))
        c.alimentatore = c.alimentatore || DaAlimentatore(s);
    return c;
}

int ScansioneSane::Imposta(const ImpostazioniTwain &imp)
{
    const QStringList modi = Valori(SANE_NAME_SCAN_MODE);
    // Tries the keys in the order given and returns the first mode, in list order, that contains
    // the key; it returns "" when none matches.
    auto trovaModo = [&modi](std::initializer_list<const char *> chiavi) {
        for (const char *chiave : chiavi)
            for (const QString &m : modi)
                if (m.toLower().contains(QLatin1String(chiave)))
                    return m;
        return QString();
    };
    QString modo;
    int profondita = imp.profondita;
    m_convertiInBiancoNero = false;
    if (imp.tipoPixel == TWPT_RGB) {
        modo = trovaModo({"color", "colour"});
    } else if (imp.tipoPixel == TWPT_BW) {
        modo = trovaModo({"lineart", "binary", "black"});
        if (modo.isEmpty()) {
            // A gray scan at one bit where the scanner has no line-art mode.
            modo = trovaModo({"gray", "grey"});
            profondita = 1;
        }
        // Set for every black-and-white request; Acquisisci converts only results that are not
        // already 1-bit.
        m_convertiInBiancoNero = true;
    } else {
        modo = trovaModo({"gray", "grey"});
    }
    if (!modo.isEmpty())
        ImpostaTesto(SANE_NAME_SCAN_MODE, modo);
    if (profondita == 0)
        profondita = imp.tipoPixel == TWPT_BW ? 1 : 8;
    // The depth is set only when the scanner lists it among its values.
    if (Valori(SANE_NAME_BIT_DEPTH).contains(QString::number(profondita)))
        ImpostaNumero(SANE_NAME_BIT_DEPTH, profondita);
    for (const QString &s : Valori(SANE_NAME_SCAN_SOURCE)) {
        // Picks the first source whose feeder status matches the request.
        if (DaAlimentatore(s) == imp.alimentatore) {
            ImpostaTesto(SANE_NAME_SCAN_SOURCE, s);
            break;
        }
    }
    ImpostaNumero(SANE_NAME_SCAN_RESOLUTION, imp.risoluzione);
    // TWAIN's -1000..1000 onto the scanner's own range.
    for (const auto &[nome, valore] : {std::pair{SANE_NAME_BRIGHTNESS, imp.luminosita}, std::pair{SANE_NAME_CONTRAST, imp.contrasto}}) {
        const SANE_Option_Descriptor *d = Descrittore(nome);
        // A value of zero leaves the scanner's own setting; only options with a range are mapped.
        if (valore != 0 && Attiva(d) && d->constraint_type == SANE_CONSTRAINT_RANGE) {
            const double lo = Numero(d, d->constraint.range->min);
            const double hi = Numero(d, d->constraint.range->max);
            ImpostaNumero(nome, lo + (valore + 1000) / 2000 * (hi - lo));
        }
    }
    for (const auto &[nome, valore] : imp.altreOpzioni)
        ImpostaTesto(nome.toUtf8().constData(), valore);
    // Each setting is best effort: a failure on a single option is not reported, and the result is
    // always TWAIN_OK.
    return TWAIN_OK;
}

int ScansioneSane::Acquisisci(QImage &immagine)
{
    ImmagineSane composta;
    QByteArray blocco(1 << 16, Qt::Uninitialized);
    // One pass per frame: a three-pass scanner sends red, green and blue as separate frames, each
    // started with its own sane_start, until last_frame.
    for (;;) {
        m_datiArrivati = false;
        // Reset for each frame, the start time and the data flag let Cancella tell when a cancel
        // comes during the reader's start-up.
        m_avvio = m_orologio.elapsed();
        if (m_annullata)
            return TWAIN_ANNULLATO;
        SANE_Status stato = m_sane.start(m_handle);
        if (stato != SANE_STATUS_GOOD)
            return EsitoDaStato(stato);
        SANE_Parameters p{};
        if (m_sane.get_parameters(m_handle, &p) != SANE_STATUS_GOOD)
            return TWAIN_ERRORE_SCANNER;
        // The expected byte count when the height is known: 1000 lines of 2550 bytes give
        // 2,550,000. An unknown height shows no percentage.
        const qint64 attesi = p.lines > 0 ? qint64(p.lines) * p.bytes_per_line : -1;
        QByteArray dati;
        if (attesi > 0)
            dati.reserve(attesi);
        for (;;) {
            SANE_Int letti = 0;
            stato = m_sane.read(m_handle, reinterpret_cast<SANE_Byte *>(blocco.data()), SANE_Int(blocco.size()), &letti);
            if (stato == SANE_STATUS_EOF)
                break;
            if (stato != SANE_STATUS_GOOD) {
                Cancella();
                // After Annulla, the failing read is reported as a cancel, whatever status it
                // returned.
                return m_annullata ? TWAIN_ANNULLATO : EsitoDaStato(stato);
            }
            if (letti > 0)
                m_datiArrivati = true;
            dati.append(blocco.constData(), letti);
            if (attesi > 0)
                m_avanzamento = int(std::min<qint64>(99, dati.size() * 100 / attesi));
        }
        if (m_annullata)
            return TWAIN_ANNULLATO;
        if (!composta.AggiungiFrame(p, dati))
            return TWAIN_IMMAGINE_INCOMPLETA;
        if (p.last_frame)
            break;
    }
    // Ends the scan on the device after the last frame, as SANE expects.
    Cancella();
    immagine = composta.Immagine();
    if (immagine.isNull())
        return TWAIN_IMMAGINE_INCOMPLETA;
    if (m_convertiInBiancoNero && immagine.format() != QImage::Format_Mono)
        immagine = immagine.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    m_avanzamento = 100;
    return TWAIN_OK;
}

void ScansioneSane::Annulla()
{
    // Acquisisci checks this flag before each frame, after each frame's data and when a read
    // fails.
    m_annullata = true;
    if (m_handle)
        Cancella();
}

// Once per scan. Some drivers end their reader thread asynchronously on
// cancel; one ended inside its start-up allocation leaves the allocator
// locked and the whole program hangs. So a cancel soon after sane_start,
// before any data, waits for the reader to get past its start-up.
void ScansioneSane::Cancella()
{
    constexpr qint64 avvioLettore = 300;
    const qint64 avvio = m_avvio;
    if (avvio >= 0 && !m_datiArrivati) {
        // If the scan started at 1000 ms and the cancel comes at 1120 ms with no data yet, this
        // sleeps 180 ms; once 300 ms have passed, it does not sleep.
        const qint64 attesa = avvio + avvioLettore - m_orologio.elapsed();
        if (attesa > 0)
            QThread::msleep(attesa);
    }
    // Only the first call reaches sane_cancel, whether it comes from Annulla, Acquisisci or the
    // destructor.
    if (!m_cancellata.exchange(true))
        m_sane.cancel(m_handle);
}
