#pragma once

#include <QString>
#include <QtGlobal>

// Numbers of the refusals raised inside a filing, so that the one handler
// reports them as "number - description" after the rollback.
namespace ErroriArchiviazione
{
inline constexpr qint64 CartellaNonSalvata = 1000;
inline constexpr qint64 CartellaGiaArchiviata = 1001;
inline constexpr qint64 DocumentoGiaArchiviato = 1004;
inline constexpr qint64 DocumentoNellArchivio = 1005;
inline constexpr qint64 FileArchivioOccupato = 1006;
inline constexpr qint64 NomeDocumentoNonValido = 1007;
inline constexpr qint64 ProtocolloGiaAssegnato = 1008;
inline constexpr qint64 DatiTrasportoMancanti = 1009;
// The archive name is taken by an entry no row names and no filing of the
// program left: never replaced, as it may be anyone's.
inline constexpr qint64 FileSenzaRigaNellArchivio = 1011;

// File errors, numbered as the run-time errors users of the program know.
inline constexpr qint64 FileNonTrovato = 53;
inline constexpr qint64 DiscoPieno = 61;
inline constexpr qint64 AccessoNegato = 70;
inline constexpr qint64 ErroreAccessoFile = 75;
inline constexpr qint64 PercorsoNonTrovato = 76;
} // namespace ErroriArchiviazione

// The refusal of a name that holds a path, for what the name is of
// ("del documento da archiviare", ...), with or without the name.
inline QString TestoNomeConPercorso(const QString &cosa)
{
    return QStringLiteral("Il nome %1 non può contenere un percorso.").arg(cosa);
}

inline QString TestoNomeConPercorso(const QString &cosa, const QString &nome)
{
    return QStringLiteral("Il nome %1 non può contenere un percorso: %2").arg(cosa, nome);
}
